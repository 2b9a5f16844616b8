// The ad manager: one live per scene, ads requested once on the first frame, every event logged.
#include "runflow/AdManager.h"

#include "build_settings.h"
#include "platform/decimal.h"
#include "platform/runtime.h"
#include "runflow/ReturnHome.h"

// The identifiers start as the build's values, but describe offers them as fields too, so a scene
// file can replace them.
AdManager::AdManager()
    : AppId(ld::build::AD_APP_ID),
      bannerAdID(ld::build::AD_BANNER_ID),
      interstitialAdID(ld::build::AD_INTERSTITIAL_ID),
      rewardvideoAdID(ld::build::AD_REWARDED_ID) {}

// The three ad pointers are left null on purpose. Were they shared, destroying the copy would run
// detachHandlers on the original's ads and cut off its events.
AdManager::AdManager(const AdManager& o)
    : ld::Behaviour(o),
      rewardConfirm(o.rewardConfirm),
      watchanad(o.watchanad),
      AppId(o.AppId),
      bannerAdID(o.bannerAdID),
      interstitialAdID(o.interstitialAdID),
      rewardvideoAdID(o.rewardvideoAdID) {}

// Release may already have run from onDestroy; a second run finds the handlers cleared and
// `instace` no longer pointing here, so it changes nothing.
AdManager::~AdManager() { release(); }

void AdManager::describe(ld::FieldList& f) {
  f.add("rewardConfirm", rewardConfirm);
  f.add("watchanad", watchanad);
  f.add("AppId", AppId);
  f.add("bannerAdID", bannerAdID);
  f.add("interstitialAdID", interstitialAdID);
  f.add("rewardvideoAdID", rewardvideoAdID);
  // Scene files refer to handlers by these strings, so the spelling and case must stay as they are
  // even if a method is renamed.
  f.handler<&AdManager::ShowBannerAd>("ShowBannerAd");
  f.handler<&AdManager::HidebannerAd>("HidebannerAd");
  f.handler<&AdManager::ShowinterstitialAd>("ShowinterstitialAd");
  f.handler<&AdManager::ShowrewardedAd>("ShowrewardedAd");
  f.handler<&AdManager::GetToHome>("GetToHome");
}

void AdManager::onCreate() {
  // A manager left over from an earlier scene counts as none: its scene is on its way out.
  if (instace && instace != this && instace->gameObject().scene() == gameObject().scene()) {
    // The return follows at once, so a duplicate in the same scene neither publishes itself nor
    // initializes the SDK a second time.
    gameObject().removeComponent(*this);
    return;
  }
  instace = this;
  ld::ads::Initialize(AppId);
}

// Order matters here: RequestInterstitialAd puts a new object into fullscreenView, so the
// interstitial's handlers are attached after it, or they would sit on the object just replaced.
// Attaching after the requests relies on events arriving between frames and not from inside
// loadAd.
void AdManager::onFirstFrame() {
  rewardedAd = std::make_shared<ld::ads::RewardedAd>(rewardvideoAdID);
  fullscreenView = std::make_shared<ld::ads::InterstitialAd>(interstitialAdID);
  RequestrewardedAd();
  RequestInterstitialAd();

  rewardedAd->OnAdLoaded = [this] { HandleRewardedAdLoaded(); };
  rewardedAd->OnAdFailedToLoad = [this](const std::string& m) { HandleRewardedAdFailedToLoad(m); };
  rewardedAd->OnAdOpening = [this] { HandleRewardedAdOpening(); };
  rewardedAd->OnAdFailedToShow = [this](const std::string& m) { HandleRewardedAdFailedToShow(m); };
  rewardedAd->OnUserEarnedReward = [this](const ld::ads::Reward& r) { HandleUserEarnedReward(r); };
  rewardedAd->OnAdClosed = [this] { HandleRewardedAdClosed(); };
  fullscreenView->OnAdLoaded = [this] { HandleOnAdLoaded(); };
  fullscreenView->OnAdFailedToLoad = [this](const std::string& m) { HandleOnAdFailedToLoad(m); };
  fullscreenView->OnAdOpening = [this] { HandleOnAdOpened(); };
  fullscreenView->OnAdClosed = [this] { HandleOnAdClosed(); };
  fullscreenView->OnAdLeavingApplication = [this] { HandleOnAdLeavingApplication(); };
}

void AdManager::onFrame() {
  // During a scene change two managers can exist for a while; the test keeps the ad clock from
  // being ticked by both in one frame.
  if (instace == this) ld::ads::Tick();
}

void AdManager::onDestroy() { release(); }

void AdManager::release() {
  detachHandlers();
  // A newer scene's manager may already have taken over `instace`; the comparison keeps the old
  // one from wiping it out.
  if (instace == this) instace = nullptr;
}

void AdManager::detachHandlers() {
  // An ad still on screen outlives its scene; its events must not reach a manager that is gone.
  if (rewardedAd) rewardedAd->clearHandlers();
  // The handlers capture a bare `this`, and the ads are held by shared pointers that others may
  // keep, so dropping our pointer alone would not be enough.
  if (fullscreenView) fullscreenView->clearHandlers();
}

void AdManager::ShowBannerAd() {
  // Nothing else in the class makes a banner, so bannerView is null until the first call;
  // HidebannerAd tests for that.
  bannerView =
      std::make_shared<ld::ads::BannerView>(bannerAdID, ld::ads::AdSize::Banner, ld::ads::AdPosition::Top);
  bannerView->loadAd(ld::ads::AdRequest{});
  bannerView->Show();
}

void AdManager::HidebannerAd() {
  if (bannerView) bannerView->Hide();
}

void AdManager::RequestInterstitialAd() {
  fullscreenView = std::make_shared<ld::ads::InterstitialAd>(interstitialAdID);
  fullscreenView->loadAd(ld::ads::AdRequest{});
}

// Shows the ad and does nothing about the scene. The callers, UIController::showInterstial and
// PlayerController::reviveDialog, go home themselves right afterwards, whether or not an ad was
// ready.
void AdManager::ShowinterstitialAd() {
  if (fullscreenView && fullscreenView->isLoaded()) fullscreenView->Show();
  else ld::Log::write("failed to load ad");
}

// Reloads the existing object instead of making a new one, so the handlers attached in
// onFirstFrame stay in force.
void AdManager::RequestrewardedAd() {
  if (rewardedAd) rewardedAd->loadAd(ld::ads::AdRequest{});
}

// False before the first frame as well, when there is no ad yet. PlayerController::reviveDialog
// uses the answer to choose between offering a revive and going home.
bool AdManager::CheckIfrewardAdisloaded() const { return rewardedAd && rewardedAd->isLoaded(); }

void AdManager::ShowrewardedAd() {
  if (CheckIfrewardAdisloaded()) rewardedAd->Show();
  else GetToHome();
}

void AdManager::GetToHome() { LoadSceneBelow(); }

void AdManager::HandleRewardedAdLoaded() { ld::Log::write("HandleRewardedAdLoaded event received"); }

void AdManager::HandleRewardedAdFailedToLoad(const std::string& message) {
  ld::Log::write("HandleRewardedAdFailedToLoad event received with message: " + message);
}

void AdManager::HandleRewardedAdOpening() { ld::Log::write("HandleRewardedAdOpening event received"); }

void AdManager::HandleRewardedAdFailedToShow(const std::string& message) {
  ld::Log::write("HandleRewardedAdFailedToShow event received with message: " + message);
  if (fullscreenView && fullscreenView->isLoaded()) fullscreenView->Show();
  else GetToHome();
}

void AdManager::HandleRewardedAdClosed() { ld::Log::write("HandleRewardedAdClosed event received"); }

void AdManager::HandleUserEarnedReward(const ld::ads::Reward& reward) {
  // Put together in place: the reward arrives in the middle of play.
  const std::string amount = ld::ShortestDecimal(reward.Amount);
  // The views point into `amount` and `reward.Type`, which both outlive the array. The fixed text
  // takes 44 characters and the space 1, leaving 83 for amount and type together.
  const std::string_view parts[] = {"HandleRewardedAdRewarded event received for ", amount, " ", reward.Type};
  char line[128];
  std::size_t n = 0;
  for (std::string_view p : parts) n += p.size();
  // The line is logged by length and needs no terminator, so exactly 128 characters still fit and
  // 129 take the allocating branch. An amount of 2 characters with a type of 5 gives 44 + 2 + 1 +
  // 5 = 52.
  if (n > sizeof line) {
    ld::Log::write("HandleRewardedAdRewarded event received for " + amount + " " + reward.Type);
  } else {
    // From here `n` is the write position and no longer the measured total; it ends at the same
    // number.
    n = 0;
    for (std::string_view p : parts) n += p.copy(line + n, p.size());
    ld::Log::write(std::string_view(line, n));
  }
  // Swaps the two panels and leaves the game frozen; the revive itself and the restart of the
  // clock wait for UIController::confirmReward.
  if (rewardConfirm) rewardConfirm->setActive(true);
  if (watchanad) watchanad->setActive(false);
}

void AdManager::HandleOnAdLoaded() { ld::Log::write("HandleAdLoaded event received"); }

void AdManager::HandleOnAdFailedToLoad(const std::string& message) {
  ld::Log::write("HandleFailedToReceiveAd event received with message: " + message);
}

void AdManager::HandleOnAdOpened() { ld::Log::write("HandleAdOpened event received"); }
void AdManager::HandleOnAdClosed() { ld::Log::write("HandleAdClosed event received"); }
void AdManager::HandleOnAdLeavingApplication() {
  ld::Log::write("HandleAdLeavingApplication event received");
}
