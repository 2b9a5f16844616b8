// The menu: scores, settings toggles, the controls demo, starting a run, the banner, the back
// key's exit dialog and the music.
#include <gtest/gtest.h>

#include <algorithm>

#include "build_settings.h"
#include "frontend/StartMenu.h"
#include "harness.h"
#include "platform/ads.h"
#include "platform/os.h"
#include "platform/render.h"
#include "platform/runtime.h"
#include "platform/ui.h"

namespace {

// Counts exact matches, so a test can tell a sound played once from one played twice.
int Count(const std::vector<std::string>& v, const std::string& s) {
  return static_cast<int>(std::count(v.begin(), v.end(), s));
}

class MenuTest : public ::testing::Test {
 protected:
  // The ads and system-call state is global and outlives a single test, so it is reset before each
  // one; the ads are reset again in TearDown.
  void SetUp() override {
    ld::ads::Reset();
    ld::ads::SetImmediateDelivery(true);
    ld::os::SetBackend(nullptr);
  }
  void TearDown() override { ld::ads::Reset(); }

  /// Loads the menu and runs its first frame.
  bool open() {
    if (!h.loadScene("menu")) return false;
    h.frames(1);
    // Reading the log here discards whatever loading the menu played, so later counts hold only
    // the sounds the test itself causes.
    h.soundsSince();
    return true;
  }
  StartMenu* menu() { return h.get<StartMenu>("MenuController"); }
  std::string text(const char* path) { return h.get<ld::Text>(path)->text; }
  bool shown(const char* path) { return h.object(path)->activeSelf(); }

  Harness h;
};

const char* const kMusic = "Menu/SettingsDialog/Music";
const char* const kSound = "Menu/SettingsDialog/Sound";
const char* const kJoystick = "Menu/SettingsDialog/Joystick";
const char* const kFixed = "Menu/SettingsDialog/FixedJoystick";

// Walks the first visit in order: default labels and toggles, the demo in place of a run on the
// first play press, then the run itself once the demo is dismissed.
TEST_F(MenuTest, FreshInstallationShowsDefaultsAndTheDemoFirst) {
  ASSERT_TRUE(open());
  EXPECT_EQ(text("Menu/LastScore"), "500");
  EXPECT_EQ(text("Menu/BestScore"), "500");
  StartMenu* m = menu();
  struct {
    const char* path;
    bool on;
  } expected[] = {{kMusic, true}, {kSound, true}, {kJoystick, true}, {kFixed, false}};
  // The image colour must follow the toggle state, black for on and grey for off. Both colours are
  // read from the menu, so a new palette needs no change here.
  for (auto& e : expected) {
    EXPECT_EQ(h.get<ld::Toggle>(e.path)->isOn(), e.on) << e.path;
    EXPECT_EQ(h.get<ld::Image>(e.path)->color, e.on ? m->black : m->grey) << e.path;
  }
  // Setting the toggles at start-up stores nothing.
  EXPECT_TRUE(h.settings().values().empty());
  // Setting a toggle from code at start-up must not sound like a press by the player.
  EXPECT_EQ(Count(h.soundsSince(), "click"), 0);

  ASSERT_TRUE(h.click("Menu/PlayButton"));
  EXPECT_TRUE(shown("Menu/DemoDialog"));
  // -1 means no scene has been asked for: the demo holds the run back.
  EXPECT_EQ(h.requestedScene(), -1);
  EXPECT_EQ(Count(h.soundsSince(), "click"), 0);

  ASSERT_NE(ld::ads::Overlay::banner(), nullptr);
  ASSERT_TRUE(h.click("Menu/DemoDialog/GotIt"));
  // The fallback of 1 differs from the expected 0, so this passes only if the value was really
  // stored.
  EXPECT_EQ(h.settings().getInt("firsttime", 1), 0);
  EXPECT_TRUE(shown("Menu/LoadingPanel"));
  EXPECT_EQ(Count(h.soundsSince(), "click"), 1);
  EXPECT_EQ(ld::ads::Overlay::banner(), nullptr) << "the banner is hidden before the run starts";
  EXPECT_EQ(h.requestedScene(), 1);
}

// With "firsttime" stored as 0, the same press skips the demo and asks for scene 1 directly.
TEST_F(MenuTest, LaterPlayPressesStartAtOnce) {
  h.setting("firsttime", 0);
  ASSERT_TRUE(open());
  ASSERT_TRUE(h.click("Menu/PlayButton"));
  EXPECT_FALSE(shown("Menu/DemoDialog"));
  EXPECT_TRUE(shown("Menu/LoadingPanel"));
  EXPECT_EQ(h.requestedScene(), 1);
}

// Scores are the seconds left on the clock, so 0 is a finished run and gets words instead of a
// number. Anything else is shown as it is, even a last score of 452 next to a best of 300.
TEST_F(MenuTest, ScoreLabelsAfterACompletedAndAnAbandonedRun) {
  struct Case {
    int last, best;
    const char* lastText;
    const char* bestText;
  } cases[] = {
      {0, 0, "Game Finished", "Game Finished"},
      {452, 300, "452", "300"},
  };
  for (const Case& c : cases) {
    // Each case needs its own harness, because the stored scores must be in place before the menu
    // loads.
    Harness fresh;
    fresh.setting("Score", c.last);
    fresh.setting("HighScore", c.best);
    ASSERT_TRUE(fresh.loadScene("menu"));
    fresh.frames(1);
    EXPECT_EQ(fresh.get<ld::Text>("Menu/LastScore")->text, c.lastText);
    EXPECT_EQ(fresh.get<ld::Text>("Menu/BestScore")->text, c.bestText);
  }
}

TEST_F(MenuTest, StoredValuesSetTheTogglesWithoutBeingRewritten) {
  // "isJoystick" counts as on only when exactly 1; the others whenever not 0.
  h.setting("isSound", 2);
  // The value 2 tells the two rules apart: it switches the sound on but leaves the joystick off.
  h.setting("isMusic", 0);
  h.setting("isJoystick", 2);
  h.setting("fxdjst", 3);
  ASSERT_TRUE(open());
  EXPECT_TRUE(h.get<ld::Toggle>(kSound)->isOn());
  EXPECT_FALSE(h.get<ld::Toggle>(kMusic)->isOn());
  EXPECT_FALSE(h.get<ld::Toggle>(kJoystick)->isOn());
  EXPECT_TRUE(h.get<ld::Toggle>(kFixed)->isOn());
  // Reading back 2 and 3 rather than 0 or 1 shows that start-up only reads the settings and
  // doesn't normalise them.
  EXPECT_EQ(h.settings().getInt("isSound", -1), 2);
  EXPECT_EQ(h.settings().getInt("isJoystick", -1), 2);
  EXPECT_EQ(h.settings().getInt("fxdjst", -1), 3);
}

// The rows share one menu and run in order. By default sound, joystick and music are on and the
// fixed joystick is off, so every row really changes its toggle. Sound is back on by the second
// row, before the clicks of the later rows are counted.
TEST_F(MenuTest, TogglesClickAndStoreByTheirRules) {
  struct Case {
    const char* path;
    bool on;
    const char* key;
    int stored;
    int clicks;
  } cases[] = {
      {kSound, false, "isSound", 0, 0},       {kSound, true, "isSound", 1, 1},
      {kJoystick, false, "isJoystick", 0, 0}, {kJoystick, true, "isJoystick", 1, 1},
      {kFixed, true, "fxdjst", 1, 1},         {kFixed, false, "fxdjst", 0, 1},
      {kMusic, false, "isMusic", 0, 0},       {kMusic, true, "isMusic", 1, 0},
  };
  ASSERT_TRUE(open());
  ASSERT_TRUE(h.click("Menu/SettingsButton"));
  // Drops anything opening the settings played, so the first row starts from an empty log.
  h.soundsSince();
  for (const Case& c : cases) {
    ASSERT_TRUE(h.toggle(c.path, c.on));
    EXPECT_EQ(h.settings().getInt(c.key, -1), c.stored) << c.path << " " << c.on;
    // Each read also empties the log, so a click is charged to its own row only.
    EXPECT_EQ(Count(h.soundsSince(), "click"), c.clicks) << c.path << " " << c.on;
    EXPECT_EQ(h.get<ld::Image>(c.path)->color, c.on ? menu()->black : menu()->grey) << c.path;
  }
}

// Music is paused and resumed rather than stopped and restarted, and only its own toggle may touch
// it.
TEST_F(MenuTest, MusicPausesAndGoesOnFromItsPlace) {
  ASSERT_TRUE(open());
  ASSERT_TRUE(h.click("Menu/SettingsButton"));
  // The sound toggle leaves the music alone.
  ASSERT_TRUE(h.toggle(kSound, false));
  EXPECT_EQ(Count(h.audio().paused, "gamemusic"), 0);
  ASSERT_TRUE(h.toggle(kMusic, false));
  EXPECT_EQ(Count(h.audio().paused, "gamemusic"), 1);
  ASSERT_TRUE(h.toggle(kMusic, true));
  // `back()` on an empty list is undefined, so the test stops here if nothing was played.
  ASSERT_FALSE(h.audio().played.empty());
  EXPECT_EQ(h.audio().played.back(), "gamemusic");
  EXPECT_TRUE(h.audio().resumedFlags.back()) << "the music goes on where it was paused";
}

TEST_F(MenuTest, BackKeyOverTheSettingsDialogAndResume) {
  ASSERT_TRUE(open());
  ASSERT_TRUE(h.click("Menu/SettingsButton"));
  // The key press is only queued here; the menu reacts to it in the next frame.
  h.back();
  h.frames(1);
  EXPECT_TRUE(shown("Menu/ExitDialog"));
  EXPECT_TRUE(shown("Menu/Blur"));
  EXPECT_EQ(h.rt().timeScale(), 0);

  // The button has to work while the time scale is 0, or the dialog could never be closed.
  ASSERT_TRUE(h.click("Menu/ExitDialog/Resume"));
  EXPECT_FALSE(shown("Menu/ExitDialog"));
  EXPECT_FALSE(shown("Menu/Blur"));
  EXPECT_TRUE(shown("Menu/SettingsDialog")) << "the settings dialog stays up";
  EXPECT_EQ(h.rt().timeScale(), 1);
}

TEST_F(MenuTest, QuitEndsTheApplication) {
  ASSERT_TRUE(open());
  h.back();
  h.frames(1);
  ASSERT_TRUE(h.click("Menu/ExitDialog/Quit"));
  EXPECT_TRUE(h.rt().quitRequested());
  // Guards the `back()` below, which needs at least one recorded call.
  ASSERT_FALSE(ld::os::Calls().empty());
  EXPECT_EQ(ld::os::Calls().back().service, "quit");
}

TEST_F(MenuTest, MenuUnfreezesTimeLeftFrozenByAPausedRun) {
  ASSERT_TRUE(h.loadScene("menu"));
  // Time is frozen after the load but before the first frame, so the return to 1 must come from
  // the menu's own first frame.
  h.rt().setTimeScale(0);
  h.frames(1);
  EXPECT_EQ(h.rt().timeScale(), 1);
}

}  // namespace
