#pragma once
// The ad SDK as the game sees it: banners, interstitials and rewarded videos. The desktop build
// runs a simulated network whose events are raised on its own thread and handed to the game
// thread (Runtime::postToGameThread), so every handler runs on the game thread between frames.
// Its ads are the game's own house ads, drawn by the window as a full-screen overlay.
#include <functional>
#include <memory>
#include <string>

namespace ld::ads {

namespace detail {
struct AdCore;
}

/// Initialises the SDK with the application identifier; game thread.
void Initialize(const std::string& appId);
/// How often Initialize was called since the last Reset (tests).
int InitializeCount();
/// The application identifier last given to Initialize.
std::string InitializedAppId();

/// An ad request; the game sends them empty.
struct AdRequest {};

/// Banner sizes the SDK offers.
enum class AdSize { Banner };
/// Where a banner sits on the screen.
enum class AdPosition { Top, Bottom };

/// A banner ad; create, load and show on the game thread.
class BannerView {
 public:
  /// A banner of ad unit `unitId`, `size`, at `position`; hidden until shown.
  BannerView(std::string unitId, AdSize size, AdPosition position);
  /// Takes the banner off screen if it is shown.
  ~BannerView();
  BannerView(const BannerView&) = delete;
  BannerView& operator=(const BannerView&) = delete;
  /// Asks the network for the banner's content.
  void loadAd(const AdRequest& request);
  /// Puts the banner on screen (it shows its content once loaded).
  void Show();
  /// Takes the banner off screen.
  void Hide();
  /// Whether the banner is on screen.
  bool visible() const { return visible_; }
  /// Whether its content has arrived.
  bool loaded() const;
  /// Where the banner sits.
  AdPosition position() const { return position_; }
  /// The ad unit it was made for.
  const std::string& unitId() const { return unitId_; }

 private:
  std::string unitId_;
  AdPosition position_;
  bool visible_ = false;
  std::shared_ptr<detail::AdCore> core_;
};

/// A full-screen interstitial ad; create, load and show on the game thread.
class InterstitialAd {
 public:
  /// An interstitial of ad unit `unitId`, not yet loaded.
  explicit InterstitialAd(std::string unitId);
  /// Drops the ad; a later answer from the network finds it gone.
  ~InterstitialAd();
  InterstitialAd(const InterstitialAd&) = delete;
  InterstitialAd& operator=(const InterstitialAd&) = delete;
  /// Asks the network for an ad; `OnAdLoaded` or `OnAdFailedToLoad` follows.
  void loadAd(const AdRequest& request);
  /// Whether an ad has arrived and has not been shown yet.
  bool isLoaded() const;
  /// Shows the loaded ad over the game; does nothing when none is loaded.
  void Show();
  /// Drops every event handler (before the object they call goes away).
  void clearHandlers();

  std::function<void()> OnAdLoaded;                                  ///< an ad arrived
  std::function<void(const std::string& message)> OnAdFailedToLoad;  ///< none came
  std::function<void()> OnAdOpening;                                 ///< the ad covers the screen
  std::function<void()> OnAdClosed;                                  ///< the user closed it
  std::function<void()> OnAdLeavingApplication;                      ///< the user followed it out

 private:
  friend struct detail::AdCore;
  std::shared_ptr<detail::AdCore> core_;
};

/// What a rewarded ad grants.
struct Reward {
  /// How much, as the network sends it.
  double Amount = 0;
  /// What, as the network sends it.
  std::string Type;
};

/// A rewarded video ad; create, load and show on the game thread.
class RewardedAd {
 public:
  /// A rewarded ad of ad unit `unitId`, not yet loaded.
  explicit RewardedAd(std::string unitId);
  /// Drops the ad; a later answer from the network finds it gone.
  ~RewardedAd();
  RewardedAd(const RewardedAd&) = delete;
  RewardedAd& operator=(const RewardedAd&) = delete;
  /// Asks the network for an ad; `OnAdLoaded` or `OnAdFailedToLoad` follows.
  void loadAd(const AdRequest& request);
  /// Whether an ad has arrived and has not been shown yet.
  bool isLoaded() const;
  /// Shows the loaded ad; `OnAdFailedToShow` follows when it cannot be shown.
  void Show();
  /// Drops every event handler (before the object they call goes away).
  void clearHandlers();

  std::function<void()> OnAdLoaded;                                  ///< an ad arrived
  std::function<void(const std::string& message)> OnAdFailedToLoad;  ///< none came
  std::function<void()> OnAdOpening;                                 ///< the video covers the screen
  std::function<void(const std::string& message)> OnAdFailedToShow;  ///< it could not be shown
  std::function<void(const Reward& reward)> OnUserEarnedReward;      ///< watched to the end
  std::function<void()> OnAdClosed;                                  ///< the user closed it

 private:
  friend struct detail::AdCore;
  std::shared_ptr<detail::AdCore> core_;
};

// --- the simulated network (desktop and tests) ---------------------------------------------

/// Sets how the network answers: "fill" (default), "nofill", "offline" or "slow"; false (and
/// the mode unchanged) for any other name. Call from the game thread, before or between frames.
bool SetNetworkMode(const std::string& mode);
/// The current network mode's name.
std::string NetworkMode();
/// Tests: events are posted to the game thread at once by the calling thread instead of after
/// the network's delay, so each arrives at the start of the next frame.
void SetImmediateDelivery(bool on);
/// Tests: the next rewarded Show fails with `message` instead of showing ("" = none pending).
void FailNextShow(const std::string& message);
/// Moves the network and the overlay on by this frame's real time; runs once per frame however
/// often it is called. Game thread; the ad manager and the app call it every frame.
void Tick();
/// Drops every pending event, closes the overlay, and restores the defaults (tests).
void Reset();

/// The ad on screen, as the window draws it and as a click, tap or Escape closes it.
namespace Overlay {
/// Whether an interstitial or rewarded ad covers the screen.
bool active();
/// The panel's title ("ADVERTISEMENT"), "" when none is shown.
std::string title();
/// "interstitial", "rewarded" or "".
std::string kind();
/// Seconds of the ad's countdown left (0 when done or none).
float secondsLeft();
/// Whether the close button is offered (an interstitial after its countdown; a rewarded video
/// at any time, closing it early forfeits the reward).
bool closeAvailable();
/// Closes the ad if its close button is offered; the closed event follows.
void close();
/// The banner on screen, or null: its place is drawn at the top or bottom of the screen.
const BannerView* banner();
}  // namespace Overlay

}  // namespace ld::ads
