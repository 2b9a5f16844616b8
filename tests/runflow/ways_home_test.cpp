// Pause, resume, the exit dialog, and every way out of a run with its click and interstitial.
#include <functional>

#include "flow_fixture.h"
#include "platform/settings.h"

namespace flowtest {
namespace {

TEST_F(FlowTest, EveryWayOutEndsInTheMenuWithItsClickAndInterstitialRule) {
  struct Way {
    const char* name;
    std::function<void(FlowTest&)> before;  // brings the run to the moment of leaving
    std::function<void(FlowTest&)> leave;
    int clicks;
    bool interstitial;
    bool triesInterstitial;  // asks for one, so "failed to load ad" is logged when none is there
  };
  auto nothing = [](FlowTest&) {};
  const Way ways[] = {
      {"leave button", nothing, [](FlowTest& t) { t.ui().sendUserTomain(); }, 3, true, true},
      {"leave button, no interstitial", [](FlowTest& t) { t.useUpInterstitial(); },
       [](FlowTest& t) { t.ui().sendUserTomain(); }, 3, false, true},
      {"revive declined", [](FlowTest& t) { t.star().reviveDialog(); },
       [](FlowTest& t) { t.ui().ExitDialog(); }, 2, true, true},
      {"death without a rewarded ad", [](FlowTest& t) { t.useUpRewarded(); },
       [](FlowTest& t) { t.star().reviveDialog(); }, 0, true, true},
      {"death with no ads at all",
       [](FlowTest& t) {
         t.useUpRewarded();
         t.useUpInterstitial();
       },
       [](FlowTest& t) { t.star().reviveDialog(); }, 0, false, true},
      // Only the watch button's own click; no interstitial even though one is loaded.
      {"watch with the video used up", [](FlowTest& t) { t.useUpRewarded(); },
       [](FlowTest& t) { t.ui().LoadrewardAd(); }, 1, false, false},
      {"video fails to show, no interstitial",
       [](FlowTest& t) {
         t.useUpInterstitial();
         ld::ads::FailNextShow("Video broken");
       },
       [](FlowTest& t) { t.ui().LoadrewardAd(); }, 1, false, false},
  };
  for (const Way& way : ways) {
    SCOPED_TRACE(way.name);
    restart();
    ASSERT_TRUE(start());
    way.before(*this);
    h->soundsSince();
    h->logSince();
    way.leave(*this);
    EXPECT_EQ(clicks(), way.clicks);
    EXPECT_EQ(ld::ads::Overlay::kind(), way.interstitial ? "interstitial" : "");
    h->frames(2);
    EXPECT_EQ(h->activeScene(), 0);
    EXPECT_EQ(loggedSince(h->logSince(), "failed to load ad"), way.triesInterstitial && !way.interstitial);
  }
}

TEST_F(FlowTest, PauseFreezesAndResumeAlwaysRestoresNormalTime) {
  ASSERT_TRUE(start());
  ld::Time::setTimeScale(0.1f);  // slow motion was on
  ui().Onpause();
  EXPECT_EQ(clicks(), 1);
  EXPECT_TRUE(state().Ispaused);
  EXPECT_EQ(h->rt().timeScale(), 0);
  EXPECT_TRUE(shown("UI/PauseMenu"));
  EXPECT_TRUE(shown("UI/Blur"));

  ui().Onresume();
  EXPECT_EQ(clicks(), 1);
  EXPECT_FALSE(state().Ispaused);
  EXPECT_EQ(h->rt().timeScale(), 1);
  EXPECT_FALSE(shown("UI/PauseMenu"));
  EXPECT_FALSE(shown("UI/Blur"));
}

// Stay returns to what the dialog opened over: the pause menu and the revive offer stay frozen
// (the clock and the glow must not run on under them), a running run or the victory panel goes
// on as before.
TEST_F(FlowTest, BackKeyOverAnyPanelOpensTheExitDialogAndStayReturnsToIt) {
  struct Case {
    const char* panel;
    bool frozenAfterStay;
  };
  for (const Case& c : {Case{"", false}, Case{"UI/PauseMenu", true}, Case{"UI/ReviveDialog", true},
                        Case{"UI/RewardConfirm", true}, Case{"UI/Victory", false}}) {
    const std::string panel = c.panel;
    SCOPED_TRACE(panel);
    restart();
    ASSERT_TRUE(start());
    if (panel == "UI/PauseMenu") ui().Onpause();
    else if (panel == "UI/ReviveDialog") star().reviveDialog();
    else if (!panel.empty()) h->object(c.panel)->setActive(true);
    if (!panel.empty()) {
      ASSERT_TRUE(shown(c.panel));
    }

    h->back();
    h->frames(1);
    EXPECT_TRUE(shown("UI/ExitDialog"));
    EXPECT_EQ(h->rt().timeScale(), 0);
    EXPECT_TRUE(state().Ispaused);

    h->soundsSince();
    ui().Dissmissexit();
    EXPECT_EQ(clicks(), 1);
    EXPECT_FALSE(shown("UI/ExitDialog"));
    if (!panel.empty()) {
      EXPECT_TRUE(shown(c.panel)) << "the panel beneath stays on screen";
    }
    if (c.frozenAfterStay) {
      EXPECT_TRUE(shown("UI/Blur"));
      EXPECT_EQ(h->rt().timeScale(), 0);
      EXPECT_TRUE(state().Ispaused);
      if (panel != "UI/PauseMenu") {
        EXPECT_TRUE(state().IsPlayerDead) << "the star still lies dead";
      }
    } else {
      EXPECT_FALSE(shown("UI/Blur"));
      EXPECT_EQ(h->rt().timeScale(), 1);
      EXPECT_FALSE(state().Ispaused);
      EXPECT_FALSE(state().IsPlayerDead);
    }
  }
}

TEST_F(FlowTest, WithSoundOffNoHandlerClicks) {
  h->setting("isSound", 0);
  ASSERT_TRUE(start());
  ui().Onpause();
  ui().Onresume();
  ui().Dissmissexit();
  ui().sendUserTomain();
  EXPECT_EQ(clicks(), 0);
}

TEST_F(FlowTest, LosingFocusPausesARunningGameOnce) {
  ASSERT_TRUE(start());
  h->rt().onFocusLost();
  EXPECT_TRUE(state().Ispaused);
  EXPECT_TRUE(shown("UI/PauseMenu"));
  EXPECT_EQ(clicks(), 1);
  h->rt().onFocusLost();
  EXPECT_EQ(clicks(), 0) << "an already paused game is left alone";

  // The hook goes with the play scene.
  ui().GetToHome();
  h->frames(1);
  EXPECT_FALSE(static_cast<bool>(h->rt().focusLostHook));
}

}  // namespace
}  // namespace flowtest
