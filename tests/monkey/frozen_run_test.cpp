// A frozen run stays frozen under the power button: the red power held or pressed while the
// pause menu, the exit dialog or a focus-loss pause is up must not set the game going beneath
// the panel. (The monkey found both: releasing a held red power over the exit dialog resumed the
// game at full speed; pressing it there ran the game in slow motion.)
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/Helper.h"
#include "energy/Progress.h"
#include "harness.h"

namespace {

struct Freeze {
  const char* name;
  std::function<void(Harness&)> open;
  const char* resumeButton;
};

void Arm(Harness& h) {
  auto* helper = h.scene().findObjectOfType<Helper>();
  ASSERT_NE(helper, nullptr);
  helper->PowerType = "RedPowerUp";
  helper->onPower = true;
  helper->ontimeout = false;
  ASSERT_NE(Progress::instance, nullptr);
  Progress::instance->StartPowerupProgress("RedPowerUp", 8);
}

TEST(FrozenRun, RedPowerNeitherUnfreezesNorSlowsAPausedRun) {
  const Freeze freezes[] = {
      {"back key", [](Harness& h) { h.back(); }, "UI/ExitDialog/Stay"},
      {"pause button", [](Harness& h) { h.click("UI/PauseButton"); }, "UI/PauseMenu/Resume"},
      {"focus lost", [](Harness& h) { h.rt().onFocusLost(); }, "UI/PauseMenu/Resume"},
  };
  for (const Freeze& f : freezes) {
    for (bool heldBeforeFreeze : {true, false}) {
      SCOPED_TRACE(std::string(f.name) + (heldBeforeFreeze ? ", held before" : ", pressed while frozen"));
      Harness h;
      h.setting("firsttime", 0);
      ASSERT_TRUE(h.loadScene("play"));
      h.frames(2);
      Arm(h);
      if (heldBeforeFreeze) {
        ASSERT_TRUE(h.press("power"));
        h.frames(1);
        ASSERT_FLOAT_EQ(h.rt().timeScale(), 0.1f);
      }
      f.open(h);
      h.frames(1);
      ASSERT_EQ(h.rt().timeScale(), 0);
      if (!heldBeforeFreeze) {
        ASSERT_TRUE(h.press("power"));
      }
      h.frames(1);
      EXPECT_EQ(h.rt().timeScale(), 0) << "pressed";
      ASSERT_TRUE(h.release("power"));
      h.frames(1);
      EXPECT_EQ(h.rt().timeScale(), 0) << "released";
      EXPECT_TRUE(h.paused());

      ASSERT_TRUE(h.click(f.resumeButton));
      h.frames(1);
      EXPECT_FLOAT_EQ(h.rt().timeScale(), 1);
      EXPECT_FLOAT_EQ(h.rt().fixedDeltaTime(), 0.02f);
      EXPECT_FALSE(h.scene().findObjectOfType<Helper>()->IsSlowMode);
      // The power still works once the run goes again.
      ASSERT_TRUE(h.press("power"));
      h.frames(1);
      EXPECT_FLOAT_EQ(h.rt().timeScale(), 0.1f);
    }
  }
}

}  // namespace

namespace {

// The exit dialog over the pause menu (back key, or a focus-loss pause first): the Resume beneath
// it used to run the game under the dialog.
TEST(FrozenRun, ResumeBeneathTheExitDialogKeepsTheRunFrozen) {
  Harness h;
  h.setting("firsttime", 0);
  ASSERT_TRUE(h.loadScene("play"));
  h.frames(2);
  h.rt().onFocusLost();
  h.frames(1);
  h.back();
  h.frames(1);
  ASSERT_TRUE(h.object("UI/PauseMenu")->activeInHierarchy());
  ASSERT_TRUE(h.object("UI/ExitDialog")->activeInHierarchy());
  ASSERT_TRUE(h.click("UI/PauseMenu/Resume"));
  h.frames(1);
  EXPECT_EQ(h.rt().timeScale(), 0);
  EXPECT_TRUE(h.paused());
  EXPECT_TRUE(h.object("UI/PauseMenu")->activeInHierarchy());
  // Staying goes back to the pause menu, still paused; its Resume then works.
  ASSERT_TRUE(h.click("UI/ExitDialog/Stay"));
  h.frames(1);
  EXPECT_EQ(h.rt().timeScale(), 0);
  EXPECT_TRUE(h.paused());
  ASSERT_TRUE(h.click("UI/PauseMenu/Resume"));
  h.frames(1);
  EXPECT_FALSE(h.object("UI/PauseMenu")->activeInHierarchy());
  EXPECT_FALSE(h.paused());
}

// The pause button over the exit dialog, the revive dialog or the victory panel used to open the
// pause menu beneath it, whose Resume then ran the game under the other panel.
TEST(FrozenRun, ThePauseButtonDoesNothingOverAStoppedRun) {
  Harness h;
  h.setting("firsttime", 0);
  ASSERT_TRUE(h.loadScene("play"));
  h.frames(2);
  h.back();
  h.frames(1);
  ASSERT_TRUE(h.object("UI/ExitDialog")->activeInHierarchy());
  h.soundsSince();
  ASSERT_TRUE(h.click("UI/PauseButton"));
  h.frames(1);
  EXPECT_FALSE(h.object("UI/PauseMenu")->activeInHierarchy());
  EXPECT_TRUE(h.soundsSince().empty());
  EXPECT_EQ(h.rt().timeScale(), 0);
  // Staying goes back to a running game, where the pause button works again.
  ASSERT_TRUE(h.click("UI/ExitDialog/Stay"));
  h.frames(1);
  ASSERT_TRUE(h.click("UI/PauseButton"));
  h.frames(1);
  EXPECT_TRUE(h.object("UI/PauseMenu")->activeInHierarchy());
  EXPECT_EQ(h.rt().timeScale(), 0);
}

}  // namespace
