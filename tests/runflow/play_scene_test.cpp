// The run-flow panels of the real play scene: their wiring and their buttons.
#include <gtest/gtest.h>

#include "core/PlayerController.h"
#include "harness.h"
#include "platform/ads.h"
#include "platform/runtime.h"
#include "powerups/UIController.h"
#include "runflow/AdManager.h"

namespace {

class PlaySceneFlow : public ::testing::Test {
 protected:
  void SetUp() override {
    ld::ads::SetImmediateDelivery(true);
    h.setting("firsttime", 0);
    ASSERT_TRUE(h.loadScene("play"));
    h.frames(2);
  }
  void TearDown() override { ld::ads::Reset(); }
  bool shown(const char* path) { return h.object(path)->activeInHierarchy(); }
  Harness h;
};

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
  EXPECT_EQ(h.requestedScene(), 0);

  // The ad stays over the menu after the run's manager is gone, and closes there.
  h.frames(2);
  ASSERT_EQ(h.activeScene(), 0);
  EXPECT_TRUE(ld::ads::Overlay::active());
  h.frames(3 * 60);
  ASSERT_TRUE(ld::ads::Overlay::closeAvailable());
  ld::ads::Overlay::close();
  h.frames(2);
  EXPECT_FALSE(ld::ads::Overlay::active());
}

TEST_F(PlaySceneFlow, ReviveDialogButtonsWatchAndDecline) {
  h.get<PlayerController>("Player")->reviveDialog();
  ASSERT_TRUE(shown("UI/ReviveDialog"));
  ASSERT_TRUE(h.click("UI/ReviveDialog/Watch"));
  EXPECT_EQ(ld::ads::Overlay::kind(), "rewarded");
  h.frames(5 * 60 + 2);
  ld::ads::Overlay::close();
  h.frames(1);
  ASSERT_TRUE(shown("UI/RewardConfirm"));
  ASSERT_TRUE(h.click("UI/RewardConfirm/Continue"));
  EXPECT_FALSE(h.paused());
  EXPECT_TRUE(shown("Player"));
}

}  // namespace
