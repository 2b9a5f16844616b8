// A fresh installation from the menu through one revived run and back, by the scenes' own
// buttons: the controls demo, the background load, a death, the revive by a rewarded video, a
// second death that goes home through the interstitial, and the menu showing the run's score.
//
// The star is left where it starts with the stick at rest, so the meteoroids shoot it; its glow
// is topped up through Progress.Charge while waiting, so that the run ends by a hit (the path
// with the revive dialog) and never by the glow running out.
#include <gtest/gtest.h>

#include <string>

#include "core/Helper.h"
#include "energy/Progress.h"
#include "harness.h"
#include "platform/ads.h"
#include "platform/ui.h"

namespace {

class MenuToMenu : public ::testing::Test {
 protected:
  void SetUp() override {
    ld::ads::Reset();
    ld::ads::SetImmediateDelivery(true);
  }
  void TearDown() override { ld::ads::Reset(); }

  bool shown(const char* path) {
    ld::GameObject* o = h.object(path);
    return o && o->activeInHierarchy();
  }

  /// Runs the play scene until the star is hit (at most a minute); true when it was.
  bool untilTheStarIsHit() {
    for (int frame = 0; frame < 60 * 60; ++frame) {
      if (Progress::instance) Progress::instance->Charge = Progress::instance->MaxCharge;
      h.frames(1);
      if (h.activeScene() != 1) return false;
      if (Helper::instance->IsPlayerDead) return true;
    }
    return false;
  }

  Harness h;
};

TEST_F(MenuToMenu, FreshInstallationPlaysARevivedRunAndComesBackToItsScore) {
  ASSERT_TRUE(h.loadScene("menu"));
  h.frames(1);
  EXPECT_EQ(h.get<ld::Text>("Menu/LastScore")->text, "500");

  // First play press: the controls demo, no load yet.
  ASSERT_TRUE(h.click("Menu/PlayButton"));
  EXPECT_TRUE(shown("Menu/DemoDialog"));
  EXPECT_EQ(h.requestedScene(), -1);

  // Its close button starts the play scene in the background behind the loading panel.
  ASSERT_TRUE(h.click("Menu/DemoDialog/GotIt"));
  EXPECT_TRUE(shown("Menu/LoadingPanel"));
  EXPECT_EQ(h.requestedScene(), 1);
  for (int i = 0; i < 600 && h.activeScene() != 1; ++i) h.frames(1);
  ASSERT_EQ(h.activeScene(), 1);
  EXPECT_EQ(h.settings().getInt("firsttime", 1), 0);

  // First death: the revive dialog a second later, the game frozen under it.
  ASSERT_TRUE(untilTheStarIsHit());
  h.frames(62);
  ASSERT_TRUE(shown("UI/ReviveDialog"));
  EXPECT_TRUE(h.paused());
  const int clockAtDeath = h.settings().getInt("Score", -1);
  EXPECT_LT(clockAtDeath, 500);

  // Watch the video to its reward, then confirm.
  ASSERT_TRUE(h.click("UI/ReviveDialog/Watch"));
  ASSERT_EQ(ld::ads::Overlay::kind(), "rewarded");
  h.frames(5 * 60 + 2);
  ASSERT_TRUE(ld::ads::Overlay::closeAvailable());
  ld::ads::Overlay::close();
  h.frames(1);
  ASSERT_TRUE(shown("UI/RewardConfirm"));
  EXPECT_FALSE(shown("UI/ReviveDialog"));
  EXPECT_EQ(h.settings().getInt("Score", -1), clockAtDeath) << "the clock stood still meanwhile";

  ASSERT_TRUE(h.click("UI/RewardConfirm/Continue"));
  EXPECT_FALSE(h.paused());
  EXPECT_TRUE(shown("Player"));
  ld::Vec3 p = h.object("Player")->transform().position();
  EXPECT_FLOAT_EQ(p.x, 0);
  EXPECT_FLOAT_EQ(p.y, 0);
  for (const ld::GameObject* m : Helper::instance->Enemies) EXPECT_FALSE(m->activeSelf());
  EXPECT_EQ(Progress::instance->Charge, Progress::instance->MaxCharge);
  EXPECT_FALSE(shown("UI/RewardConfirm"));

  // Second death: the video is used up, so the way home with the interstitial.
  ASSERT_TRUE(untilTheStarIsHit());
  const int clockAtSecondHit = h.settings().getInt("Score", -1);
  EXPECT_LT(clockAtSecondHit, clockAtDeath);
  // The run goes on through the dying second, so the score is the clock as the run is left.
  int clockWhenLeaving = clockAtSecondHit;
  for (int i = 0; i < 62 && h.activeScene() == 1; ++i) {
    EXPECT_FALSE(shown("UI/ReviveDialog"));
    clockWhenLeaving = h.settings().getInt("Score", -1);
    h.frames(1);
  }
  EXPECT_EQ(ld::ads::Overlay::kind(), "interstitial");
  h.frames(2);
  ASSERT_EQ(h.activeScene(), 0);
  const int finalScore = h.settings().getInt("Score", -1);
  EXPECT_GE(finalScore, clockWhenLeaving - 1);
  EXPECT_LE(finalScore, clockWhenLeaving);
  EXPECT_EQ(h.settings().getInt("HighScore", -1), finalScore) << "a fresh installation's best";

  // The interstitial stays over the menu until its close button, and the menu shows the score.
  EXPECT_TRUE(ld::ads::Overlay::active());
  h.frames(5 * 60);
  ASSERT_TRUE(ld::ads::Overlay::closeAvailable());
  ld::ads::Overlay::close();
  h.frames(1);
  EXPECT_FALSE(ld::ads::Overlay::active());
  EXPECT_EQ(h.get<ld::Text>("Menu/LastScore")->text, std::to_string(finalScore));
  EXPECT_EQ(h.get<ld::Text>("Menu/BestScore")->text, std::to_string(finalScore));
  EXPECT_FALSE(shown("Menu/DemoDialog")) << "the demo is shown before the first run only";
}

}  // namespace
