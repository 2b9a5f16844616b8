#pragma once
// The game's one contact with the ad SDK: the menu's banner, the interstitial shown when a run is
// left, and the rewarded video that buys a revive. One live manager per scene.
#include <memory>
#include <string>

#include "platform/ads.h"
#include "platform/object.h"

/// Requests, shows and logs the scene's ads (object "AdManager").
class AdManager : public ld::Behaviour {
  LD_COMPONENT(AdManager)
 public:
  /// The live manager, published at creation; null when its scene is gone.
  static inline AdManager* instace = nullptr;

  ld::GameObject* rewardConfirm = nullptr;                  ///< the reward confirmation panel (scene)
  ld::GameObject* watchanad = nullptr;                      ///< the revive dialog (scene)
  std::string AppId;                                        ///< given to the ad SDK at creation
  std::shared_ptr<ld::ads::BannerView> bannerView;          ///< the last banner created
  std::string bannerAdID;                                   ///< the banner's ad unit
  std::shared_ptr<ld::ads::InterstitialAd> fullscreenView;  ///< the interstitial in use
  std::string interstitialAdID;                             ///< the interstitial's ad unit
  std::shared_ptr<ld::ads::RewardedAd> rewardedAd;          ///< the rewarded ad in use
  std::string rewardvideoAdID;                              ///< the rewarded ad's ad unit

  /// A manager with the build's identifiers.
  AdManager();
  /// Copies the scene-set fields only: a copy requests its own ads.
  AdManager(const AdManager& other);
  /// Detaches the ads' events and withdraws `instace`.
  ~AdManager() override;

  /// Describes the panels, the identifiers and the handlers for scene files.
  void describe(ld::FieldList& f) override;
  /// Publishes this manager and starts the SDK, or removes itself when another one is live.
  void onCreate() override;
  /// Creates and requests the rewarded ad and the interstitial once, and attaches their events.
  void onFirstFrame() override;
  /// Lets the simulated network deliver its events (the live manager only).
  void onFrame() override;
  /// Detaches the ads' events and withdraws `instace`.
  void onDestroy() override;

  /// Creates, loads and shows a banner at the top of the screen (game thread, any time).
  void ShowBannerAd();
  /// Hides the last banner created.
  void HidebannerAd();
  /// Creates a new interstitial and loads it.
  void RequestInterstitialAd();
  /// Shows the interstitial if it is loaded; otherwise logs "failed to load ad".
  void ShowinterstitialAd();
  /// Loads the rewarded ad.
  void RequestrewardedAd();
  /// Whether the rewarded ad is loaded.
  bool CheckIfrewardAdisloaded() const;
  /// Shows the rewarded ad if it is loaded; otherwise returns home at once.
  void ShowrewardedAd();
  /// Loads the scene one build index below the active one (the menu).
  void GetToHome();

  // Ad events: raised by the SDK, run on the game thread between frames; each logs its line.
  /// The rewarded ad arrived.
  void HandleRewardedAdLoaded();
  /// No rewarded ad came; `message` is the network's reason.
  void HandleRewardedAdFailedToLoad(const std::string& message);
  /// The video covers the screen.
  void HandleRewardedAdOpening();
  /// The video could not be shown: the interstitial if loaded, else home.
  void HandleRewardedAdFailedToShow(const std::string& message);
  /// The video was closed.
  void HandleRewardedAdClosed();
  /// The video was watched to the end: shows the reward confirmation, hides the revive dialog.
  void HandleUserEarnedReward(const ld::ads::Reward& reward);
  /// The interstitial arrived.
  void HandleOnAdLoaded();
  /// No interstitial came; `message` is the network's reason.
  void HandleOnAdFailedToLoad(const std::string& message);
  /// The interstitial covers the screen.
  void HandleOnAdOpened();
  /// The interstitial was closed.
  void HandleOnAdClosed();
  /// The user followed the interstitial out of the game.
  void HandleOnAdLeavingApplication();

 private:
  void detachHandlers();
  void release();
};
