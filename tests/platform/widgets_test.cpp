// Buttons, toggles and their bindings; the joystick's dead zone; audio channel states.
#include <gtest/gtest.h>

#include <cmath>

#include <algorithm>

#include "engine_fixture.h"
#include "platform/audio.h"
#include "platform/ui.h"

namespace ld::test {
namespace {

using Moments = std::vector<std::string>;

// Play carries one binding that works, listed twice, one whose object does not exist and one whose
// handler the menu lacks, so the tests below can tell these outcomes apart.
void Panel(Scene& s, int) {
  auto& canvas = s.createObject("Canvas");
  auto& menu = s.createObject("Menu", &canvas);
  menu.addComponent<Recorder>().id = "menu";
  auto& b = s.createObject("Play", &canvas);
  b.addComponent<Button>().onClick = "Canvas/Menu:ping; Canvas/Menu:ping";
  b.getComponent<Button>()->onPress = "Canvas/Nowhere:ping";
  b.getComponent<Button>()->onRelease = "Canvas/Menu:nosuch";
  s.createObject("Sound", &canvas).addComponent<Toggle>().onValueChanged = "Canvas/Menu:setFlag";
}

TEST(Bindings, ClickRunsEachHandlerAndToggleReportsItsState) {
  Engine e(Panel);
  // Drops whatever was recorded while the scene started, so the next take() returns the clicks
  // alone.
  e.take();
  auto* button = e.obj("Canvas/Play").getComponent<Button>();
  button->click();
  EXPECT_EQ(e.take(), (Moments{"menu:ping", "menu:ping"}));

  auto* toggle = e.obj("Canvas/Sound").getComponent<Toggle>();
  // The toggle starts on, so this call is a real change. Three calls then give two reports: off
  // from here and on from toggle().
  toggle->setIsOn(false);
  toggle->setIsOn(false);  // no change, no report
  toggle->toggle();
  EXPECT_EQ(e.take(), (Moments{"menu:flag-off", "menu:flag-on"}));

  button->interactable = false;
  button->click();
  EXPECT_TRUE(e.take().empty());
}

TEST(Bindings, UnknownObjectOrHandlerWritesOneLineEach) {
  Engine e(Panel);
  auto* button = e.obj("Canvas/Play").getComponent<Button>();
  button->press();
  // The press counts even though its binding finds no target; a failed lookup is logged and does
  // not stop the button.
  EXPECT_TRUE(button->held);
  button->release();
  EXPECT_FALSE(button->held);
  const auto& log = e.rt->logLines();
  // An assertion that stops the test, because the next lines index the log. The count of two also
  // requires that start-up logs nothing.
  ASSERT_EQ(log.size(), 2u);
  EXPECT_NE(log[0].find("Canvas/Nowhere"), std::string::npos);
  EXPECT_NE(log[1].find("nosuch"), std::string::npos);
}

TEST(Joystick, DeadZoneIsRadialAndRescaled) {
  Engine e([](Scene& s, int) { s.createObject("J").addComponent<Joystick>(); });
  auto* j = e.obj("J").getComponent<Joystick>();
  j->radius = 100;
  // With radius 100 and dead zone 0.2, a drag of length d reads as (d/100 - 0.2) / 0.8 along its
  // own direction. A drag of 60 gives (0.6 - 0.2) / 0.8 = 0.5, and one of 100 gives exactly 1.
  j->deadZone = 0.2f;
  struct Case {
    Vec2 drag;
    Vec2 want;
  };
  const Case cases[] = {
      {{0, 0}, {0, 0}},
      {{15, 10}, {0, 0}},                // inside the dead zone (|v| = 0.18)
      {{20, 0}, {0, 0}},                 // on its edge
      {{60, 0}, {0.5f, 0}},              // halfway between edge and rim
      {{0, -100}, {0, -1}},              // the rim
      {{300, 400}, {0.6f, 0.8f}},        // beyond the rim: held at full length
      {{-36, 48}, {-0.3f, 0.4f}},        // |v| = 0.6 -> 0.5, direction kept
      {{1.5e38f, 2e38f}, {0.6f, 0.8f}},  // far past the rim: its length would overflow
      {{-1e30f, 0}, {-1, 0}},
      {{std::nanf(""), 50}, {0, 0}},  // no number: no drag
      {{INFINITY, -INFINITY}, {0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.drag.x << "," << c.drag.y);
    j->setDrag(c.drag);
    EXPECT_NEAR(j->horizontal(), c.want.x, 1e-5);
    EXPECT_NEAR(j->vertical(), c.want.y, 1e-5);
  }
  // Let go, the stick reads the keyboard, gamepad or harness steering.
  j->endDrag();
  // This vector is about 1.03 long and comes back unchanged, so the radial limit on drags does not
  // apply to the fallback input.
  e.rt->input().stick = {-1, 0.25f};
  EXPECT_EQ(j->Direction(), (Vec2{-1, 0.25f}));
  e.rt->input().stick = {std::nanf(""), 7};
  EXPECT_EQ(j->Direction(), (Vec2{0, 1})) << "a steering value that is no number is centred";
}

TEST(Audio, PlayRestartsPauseHoldsAndResumes) {
  Engine e([](Scene& s, int) {
    auto& a = s.createObject("Music").addComponent<AudioSource>();
    a.clip = "theme";
    // The recorder lists this label and not the clip, so the lists below hold "music" and not
    // "theme".
    a.label = "music";
  });
  auto* src = e.obj("Music").getComponent<AudioSource>();
  auto& rec = static_cast<RecordingAudio&>(e.rt->audio());
  src->pause();  // not playing: nothing to hold
  src->play();
  src->pause();
  EXPECT_TRUE(src->isPaused());
  src->play();
  src->play();
  src->stop();
  EXPECT_FALSE(src->isPlaying());
  // The three plays are a fresh start, a resume after the pause and a restart while already
  // sounding. Only the middle one carries the resumed flag.
  EXPECT_EQ(rec.played, (std::vector<std::string>{"music", "music", "music"}));
  EXPECT_EQ(rec.resumedFlags, (std::vector<bool>{false, true, false}));
  EXPECT_EQ(rec.paused, (std::vector<std::string>{"music"}));
}

TEST(Random, SeededRepeatableAndWithinBounds) {
  RuntimeOptions opts;
  opts.seed = 42;
  Engine a([](Scene& s, int) { s.createObject("A"); }, opts);
  std::vector<int> first;
  for (int i = 0; i < 50; ++i) first.push_back(a.rt->randomInt(0, 1000));
  // Seeding again must give the same numbers as seeding through the options, which also means
  // start-up draws none before the first loop.
  a.rt->seedRandom(42);
  for (int i = 0; i < 50; ++i) EXPECT_EQ(a.rt->randomInt(0, 1000), first[i]);

  bool sawLo = false, sawTop = false;
  for (int i = 0; i < 2000; ++i) {
    // The upper bound is excluded for integers, so the possible values are -2 to 2. Over 2000
    // draws, missing either end is practically impossible.
    int v = a.rt->randomInt(-2, 3);
    ASSERT_GE(v, -2);
    ASSERT_LT(v, 3);
    sawLo |= v == -2;
    sawTop |= v == 2;
    float f = a.rt->randomFloat(1.5f, 2.5f);
    ASSERT_GE(f, 1.5f);
    ASSERT_LE(f, 2.5f);
  }
  EXPECT_TRUE(sawLo && sawTop);
  EXPECT_EQ(a.rt->randomInt(5, 5), 5);
  // An empty or reversed range returns its first argument.
  EXPECT_EQ(a.rt->randomInt(5, 1), 5);
  EXPECT_EQ(a.rt->randomFloat(3, 3), 3);
}

}  // namespace
}  // namespace ld::test
