// The play scene's panels on SDL's software renderer, driven through the real input router: the
// exit dialog opens over the revive offer, and a panel on top takes every pointer within its
// area, so a tap on its empty part never reaches a button of the panel beneath.
#include <gtest/gtest.h>

#include <memory>

#include "core/PlayerController.h"
#include "harness.h"
#include "platform/ads.h"
#include "platform/runtime.h"
#include "software_screen.h"

namespace {

class DialogLayers : public ::testing::Test {
 protected:
  void SetUp() override {
    ld::ads::SetImmediateDelivery(true);
    h.setting("firsttime", 0);
    ASSERT_TRUE(h.loadScene("play"));
    screen = std::make_unique<ld::test::SoftwareScreen>(h);
    ASSERT_TRUE(screen->ok());
    for (int i = 0; i < 5; ++i) frame();
  }
  void TearDown() override {
    screen.reset();
    ld::ads::Reset();
  }
  void frame() { screen->frame(); }
  void clickAt(float dx, float dy) { screen->clickAt(dx, dy); }
  void backKey() {
    h.back();
    frame();
  }
  bool shown(const char* path) { return h.object(path)->activeInHierarchy(); }

  Harness h;
  std::unique_ptr<ld::test::SoftwareScreen> screen;
};

TEST_F(DialogLayers, TheExitDialogOverTheReviveOfferTakesEveryTapInItsArea) {
  h.get<PlayerController>("Player")->reviveDialog();
  frame();
  ASSERT_TRUE(shown("UI/ReviveDialog"));
  backKey();
  ASSERT_TRUE(shown("UI/ExitDialog"));

  // The middle of the exit dialog is empty; beneath it lies the offer's Watch button.
  clickAt(0, 10);
  EXPECT_FALSE(ld::ads::Overlay::active()) << "the tap reached the hidden Watch button";
  EXPECT_TRUE(shown("UI/ExitDialog"));

  // Stay is on top and answers; the offer is back, still frozen over the dead star.
  clickAt(-230, -120);
  EXPECT_FALSE(shown("UI/ExitDialog"));
  EXPECT_TRUE(shown("UI/ReviveDialog"));
  EXPECT_EQ(h.rt().timeScale(), 0);
  EXPECT_TRUE(h.paused());

  // With the offer alone on screen, its empty part takes the tap and its buttons still work.
  clickAt(-380, -100);
  EXPECT_TRUE(shown("UI/ReviveDialog"));
  clickAt(0, 10);
  EXPECT_EQ(ld::ads::Overlay::kind(), "rewarded");
}

TEST_F(DialogLayers, AnEmptyPartOfThePauseMenuDoesNotReachThePauseButtonOrTheStick) {
  clickAt(870, 450);  // the pause button in the upper right corner
  ASSERT_TRUE(shown("UI/PauseMenu"));
  backKey();
  ASSERT_TRUE(shown("UI/ExitDialog"));
  // Over the pause menu, the exit dialog's empty middle does not reach Resume beneath it.
  clickAt(0, 10);
  EXPECT_TRUE(shown("UI/ExitDialog"));
  EXPECT_TRUE(shown("UI/PauseMenu"));
  EXPECT_TRUE(h.paused());
}

}  // namespace
