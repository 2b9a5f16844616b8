// The run-flow panels of the real play scene: their wiring and their buttons.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "core/Helper.h"
#include "core/PlayerController.h"
#include "devtools/script.h"
#include "energy/Progress.h"
#include "harness.h"
#include "platform/ads.h"
#include "platform/runtime.h"
#include "powerups/UIController.h"
#include "runflow/AdManager.h"

namespace {

// Runs script lines on the harness's run; false (and a test failure) when a line fails.
bool Script(Harness& h, const std::string& text) {
  std::vector<ld::ScriptLine> lines;
  std::string error;
  std::ostringstream out;
  ld::ScriptRunner runner(h.session(), 1, -1, out);
  // Parsing and running share one error string, and the run is skipped if parsing fails.
  // ADD_FAILURE does not stop the test, so callers wrap the result in ASSERT_TRUE.
  if (!ld::ParseScript(text, "s", lines, error) || !runner.run(lines, "s", error)) {
    ADD_FAILURE() << error;
    return false;
  }
  return true;
}

// The setting is written before the load so that the scene starts with it in place. The two frames
// give the ads time to answer under immediate delivery.
bool StartPlay(Harness& h) {
  h.setting("firsttime", 0);
  if (!h.loadScene("play")) return false;
  h.frames(2);
  return true;
}

class PlaySceneFlow : public ::testing::Test {
 protected:
  void SetUp() override {
    // This must come before the scene loads, because the ad manager requests its ads as the scene
    // starts. A failed assertion here makes gtest skip the test body.
    ld::ads::SetImmediateDelivery(true);
    ASSERT_TRUE(StartPlay(h));
  }
  void TearDown() override { ld::ads::Reset(); }
  // Unlike the reader in FlowTest, this one asks about the whole hierarchy: a panel under a hidden
  // parent does not count as shown.
  bool shown(const char* path) { return h.object(path)->activeInHierarchy(); }
  bool script(const std::string& text) { return Script(h, text); }
  Harness h;
};

// The controller, the star and the ad manager each hold their own pointers to the panels. They
// must agree, or one would open a dialog that another fails to hide.
TEST_F(PlaySceneFlow, PanelsAreWiredToTheirUsers) {
  auto* ui = h.get<UIController>("PowerUI/Controller");
  ASSERT_NE(ui, nullptr);
  EXPECT_EQ(ui->PauseMenu, h.object("UI/PauseMenu"));
  EXPECT_EQ(ui->blurr, h.object("UI/Blur"));
  EXPECT_EQ(ui->watchanAddialog, h.object("UI/ReviveDialog"));
  EXPECT_EQ(ui->confirmexit, h.object("UI/ExitDialog"));
  EXPECT_EQ(ui->confirmRewardUI, h.object("UI/RewardConfirm"));
  EXPECT_NE(ui->rippleeffx, nullptr);
  auto* star = h.get<PlayerController>("Player");
  ASSERT_NE(star, nullptr);
  EXPECT_EQ(star->watchanAddialog, h.object("UI/ReviveDialog"));
  EXPECT_EQ(star->blurscreen, h.object("UI/Blur"));
  ASSERT_NE(AdManager::instace, nullptr);
  EXPECT_EQ(AdManager::instace->watchanad, h.object("UI/ReviveDialog"));
  EXPECT_EQ(AdManager::instace->rewardConfirm, h.object("UI/RewardConfirm"));
}

TEST_F(PlaySceneFlow, PauseResumeAndLeaveThroughTheButtons) {
  ASSERT_TRUE(h.click("UI/PauseButton"));
  EXPECT_TRUE(shown("UI/PauseMenu"));
  EXPECT_TRUE(h.paused());
  ASSERT_TRUE(h.click("UI/PauseMenu/Resume"));
  EXPECT_FALSE(shown("UI/PauseMenu"));
  EXPECT_FALSE(h.paused());

  // The back key is handled in the next frame, while a clicked button has acted by the time
  // click() returns.
  h.back();
  h.frames(1);
  EXPECT_TRUE(shown("UI/ExitDialog"));
  ASSERT_TRUE(h.click("UI/ExitDialog/Stay"));
  EXPECT_FALSE(shown("UI/ExitDialog"));
  EXPECT_EQ(h.rt().timeScale(), 1);

  h.back();
  h.frames(1);
  ASSERT_TRUE(h.click("UI/ExitDialog/Leave"));
  EXPECT_EQ(ld::ads::Overlay::kind(), "interstitial");
  // The scene change is only requested at this point. It happens during the frames below.
  EXPECT_EQ(h.requestedScene(), 0);

  // The ad stays over the menu after the run's manager is gone, and closes there.
  h.frames(2);
  ASSERT_EQ(h.activeScene(), 0);
  EXPECT_TRUE(ld::ads::Overlay::active());
  // The close button still needs its countdown of three seconds, 180 frames, and that goes on
  // running over the menu.
  h.frames(3 * 60);
  ASSERT_TRUE(ld::ads::Overlay::closeAvailable());
  ld::ads::Overlay::close();
  h.frames(2);
  EXPECT_FALSE(ld::ads::Overlay::active());
}

TEST_F(PlaySceneFlow, ReviveDialogButtonsWatchAndDecline) {
  // The death is started by calling the star's revive step directly, without a collision.
  h.get<PlayerController>("Player")->reviveDialog();
  ASSERT_TRUE(shown("UI/ReviveDialog"));
  ASSERT_TRUE(h.click("UI/ReviveDialog/Watch"));
  EXPECT_EQ(ld::ads::Overlay::kind(), "rewarded");
  // 5 * 60 + 2 = 302 frames: the video's countdown of 300 and a little over for the reward event
  // to arrive.
  h.frames(5 * 60 + 2);
  ld::ads::Overlay::close();
  h.frames(1);
  ASSERT_TRUE(shown("UI/RewardConfirm"));
  ASSERT_TRUE(h.click("UI/RewardConfirm/Continue"));
  EXPECT_FALSE(h.paused());
  EXPECT_TRUE(shown("Player"));
}

// A script closes the video from its close button as a player would: before the reward the
// offer stays, after it the confirmation comes.
TEST(PlaySceneAds, AScriptClosesTheVideoBeforeOrAfterItsReward) {
  struct Row {
    int framesWatched;
    const char* panelAfter;
  };
  // 60 frames stop well short of the reward at about 300, and 302 go just past it. The game stays
  // paused in both rows, since only the confirmation's button ends the freeze.
  for (const Row& r : {Row{60, "UI/ReviveDialog"}, Row{5 * 60 + 2, "UI/RewardConfirm"}}) {
    SCOPED_TRACE(r.framesWatched);
    {
      // Each row gets its own harness, and the block destroys it before the ads are reset for the
      // next row.
      Harness h;
      ld::ads::SetImmediateDelivery(true);
      ASSERT_TRUE(StartPlay(h));
      h.get<PlayerController>("Player")->reviveDialog();
      ASSERT_TRUE(Script(h, "click UI/ReviveDialog/Watch\nframes " + std::to_string(r.framesWatched) +
                                "\nad close\nframes 1\n"));
      EXPECT_FALSE(ld::ads::Overlay::active());
      EXPECT_TRUE(h.object(r.panelAfter)->activeInHierarchy());
      EXPECT_TRUE(h.paused());
    }
    ld::ads::Reset();
  }
}

// Dying with a power running releases it before the freeze: releasing the red power restores
// normal time, which must not undo the freeze. A revive refills the power timer.
TEST_F(PlaySceneFlow, ADeathReleasesThePowerBeforeTheFreezeAndARevivesRefillsItsTimer) {
  auto* state = h.get<Helper>("Helper");
  Progress* bar = Progress::instance;
  // The held power is set up by hand: the type, the flag and the progress bar have to agree before
  // the key is pressed.
  state->PowerType = "RedPowerUp";
  state->onPower = true;
  bar->StartPowerupProgress("RedPowerUp", 0);
  ASSERT_TRUE(h.press("power"));
  h.frames(2);
  ASSERT_TRUE(state->IsSlowMode);
  // Slow motion has to be on first, otherwise the checks below would pass without a power to
  // release.
  ASSERT_FLOAT_EQ(h.rt().timeScale(), 0.1f);

  h.get<PlayerController>("Player")->reviveDialog();
  EXPECT_FALSE(state->IsSlowMode) << "the power was released";
  EXPECT_EQ(h.rt().timeScale(), 0) << "and the game is frozen after it";
  // Thirty more frames would expose a release that restores normal time late.
  h.frames(30);
  EXPECT_EQ(h.rt().timeScale(), 0);

  // A known charge is set before the revive, so the final comparison with Max measures the refill.
  bar->PowerUPCharge = 1;
  ASSERT_TRUE(script(
      "click UI/ReviveDialog/Watch\nframes 302\nad close\nframes 1\nclick UI/RewardConfirm/Continue\n"));
  EXPECT_FALSE(h.paused());
  EXPECT_FLOAT_EQ(bar->PowerUPCharge, bar->Max);
}

TEST_F(PlaySceneFlow, DecliningTheOfferHidesItAndGoesHome) {
  h.get<PlayerController>("Player")->reviveDialog();
  ASSERT_TRUE(shown("UI/ReviveDialog"));
  ASSERT_TRUE(h.click("UI/ReviveDialog/NoThanks"));
  EXPECT_FALSE(shown("UI/ReviveDialog"));
  EXPECT_FALSE(shown("UI/Blur"));
  // No frame has run since the click, so the play scene is still loaded and its panels can be read
  // above.
  EXPECT_EQ(h.requestedScene(), 0);
}

}  // namespace
