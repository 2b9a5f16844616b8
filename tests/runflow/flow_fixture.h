#pragma once
// A small play scene for the run-flow tests: shared state, the click channel, the run-flow
// panels, the controller, the ad manager, the clock's back key, a star with its revive step,
// and two meteoroids in play. The simulated network answers at once (next frame).
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "build_settings.h"
#include "core/Helper.h"
#include "core/PlayerController.h"
#include "frontend/AudioManager.h"
#include "harness.h"
#include "levels/Score.h"
#include "platform/ads.h"
#include "platform/render.h"
#include "platform/runtime.h"
#include "powerups/UIController.h"
#include "runflow/AdManager.h"

namespace flowtest {

inline void BuildRun(ld::Scene& s) {
  auto& state = s.createObject("Helper");
  state.tag = "Helper";
  state.addComponent<Helper>();

  auto& audio = s.createObject("Audio");
  audio.addComponent<AudioManager>().sounds = {Sounds{"click", "click"}};

  auto& ui = s.createObject("UI");
  auto panel = [&](const char* name) {
    auto& o = s.createObject(name, &ui);
    o.setActive(false);
    return &o;
  };
  ld::GameObject* blur = panel("Blur");
  ld::GameObject* pause = panel("PauseMenu");
  ld::GameObject* exit = panel("ExitDialog");
  ld::GameObject* revive = panel("ReviveDialog");
  ld::GameObject* reward = panel("RewardConfirm");
  ld::GameObject* victory = panel("Victory");
  auto& ripple = s.createObject("ReviveRipple", &ui).addComponent<ld::ParticleSystem>();
  ripple.playOnActivate = false;

  auto& player = s.createObject("Player");
  player.tag = "Player";

  auto& root = s.createObject("PowerUI");
  auto& ctrl = s.createObject("Controller", &root).addComponent<UIController>();
  ctrl.player = &player;
  ctrl.PauseMenu = pause;
  ctrl.blurr = blur;
  ctrl.watchanAddialog = revive;
  ctrl.confirmexit = exit;
  ctrl.confirmRewardUI = reward;
  ctrl.rippleeffx = &ripple;

  auto& ads = s.createObject("AdManager").addComponent<AdManager>();
  ads.rewardConfirm = reward;
  ads.watchanad = revive;

  auto& clock = s.createObject("Clock").addComponent<Score>();
  clock.confirmExit = exit;
  clock.blurr = blur;
  clock.GAMEOVER = victory;

  // The star's revive step, on an object that stays out of play.
  auto& starObj = s.createObject("Star");
  starObj.setActive(false);
  auto& star = starObj.addComponent<PlayerController>();
  star.watchanAddialog = revive;
  star.blurscreen = blur;

  for (const char* name : {"MeteorA", "MeteorB"}) s.createObject(name).tag = "Enemy";
}

/// The run-flow fixture, its network and readers.
class FlowTest : public ::testing::Test {
 public:
  void SetUp() override {
    ld::ads::Reset();
    ld::ads::SetImmediateDelivery(true);
  }
  void TearDown() override { ld::ads::Reset(); }

  /// Starts the run with the network in `mode`; both ads have answered when it returns.
  bool start(const char* mode = "fill") {
    if (!ld::ads::SetNetworkMode(mode)) return false;
    if (!h->loadFixture(BuildRun)) return false;
    h->frames(2);
    h->soundsSince();
    h->logSince();
    return true;
  }
  UIController& ui() { return *h->get<UIController>("PowerUI/Controller"); }
  AdManager& ads() { return *AdManager::instace; }
  PlayerController& star() { return *h->get<PlayerController>("Star"); }
  Helper& state() { return *Helper::instance; }
  bool shown(const char* path) { return h->object(path)->activeSelf(); }
  int clicks() {
    auto s = h->soundsSince();
    return static_cast<int>(std::count(s.begin(), s.end(), "click"));
  }
  bool loggedSince(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  }
  /// Shows the rewarded video and closes it before its reward.
  void useUpRewarded() {
    ads().ShowrewardedAd();
    h->frames(1);
    ld::ads::Overlay::close();
    h->frames(1);
    ASSERT_FALSE(ads().CheckIfrewardAdisloaded());
  }
  /// Shows the interstitial to its end and closes it.
  void useUpInterstitial() {
    ads().ShowinterstitialAd();
    h->frames(200);
    ld::ads::Overlay::close();
    h->frames(1);
    ASSERT_FALSE(ads().fullscreenView->isLoaded());
  }

  /// Throws the run away and starts with a fresh harness (for tables of runs).
  void restart() {
    harness_.reset();
    harness_ = std::make_unique<Harness>();
    h = harness_.get();
    ld::ads::Reset();
    ld::ads::SetImmediateDelivery(true);
  }

  std::unique_ptr<Harness> harness_ = std::make_unique<Harness>();
  Harness* h = harness_.get();
};

}  // namespace flowtest
