// The power button: each power's press and release, slow motion's guard, invisibility's look,
// the joystick choice and the time settings at the start of a run.
#include <gtest/gtest.h>

#include <functional>

#include "power_fixture.h"

namespace {

using powerfx::Build;
using powerfx::View;

// Arms a power as a pickup would and shows the button.
void Arm(View& v, const char* type) {
  v.state().PowerType = type;
  v.state().onPower = true;
  v.state().ontimeout = false;
  // Starting the bar is also what makes PowerButton active; the fixture builds it switched off.
  // The 8 is only a requested duration, as the bar runs for its own Max.
  v.bar().StartPowerupProgress(type, 8);
}

TEST(PowerButton, PressWithNoPowerOnlyClicksAndHidesTheHint) {
  Harness h;
  ASSERT_TRUE(h.loadFixture(Build()));
  h.frames(1);
  View v{h};
  h.object("Hint")->setActive(true);
  v.controls().OnPress();
  v.controls().OnRelease();
  h.frames(5);
  EXPECT_EQ(v.soundCount("btnsound"), 1);
  EXPECT_FALSE(h.object("Hint")->activeSelf());
  // The default of -1 separates a stored 0 from a setting that was never written.
  EXPECT_EQ(h.settings().getInt("firstPower", -1), 0);
  EXPECT_FLOAT_EQ(h.rt().timeScale(), 1);
  // 6.8 is the star's speed with no power at work; the shield lowers it to 3.5 and the speed power
  // raises it to 10.
  EXPECT_FLOAT_EQ(v.speed(), 6.8f);
  EXPECT_FALSE(h.object("Star/Shield")->activeSelf());
  EXPECT_FALSE(v.starIsTrigger());
  EXPECT_EQ(v.soundCount("playershoot"), 0);
}

TEST(PowerButton, EachPowerWhileHeldAndAfterRelease) {
  struct Case {
    const char* type;
    std::function<void(View&)> held, released;
  };
  const Case cases[] = {
      {"RedPowerUp",
       [](View& v) {
         EXPECT_FLOAT_EQ(v.h.rt().timeScale(), 0.1f);
         // The physics step shrinks with the time scale: 0.02 * 0.1 = 0.002. Physics therefore
         // still steps as often per real second as at normal speed.
         EXPECT_FLOAT_EQ(v.h.rt().fixedDeltaTime(), 0.002f);
         EXPECT_TRUE(v.state().IsSlowMode);
         // DoslowMo is the guard for slow motion: true means the next red press may slow time,
         // false means time is already slowed.
         EXPECT_FALSE(v.controls().DoslowMo);
       },
       [](View& v) {
         EXPECT_FLOAT_EQ(v.h.rt().timeScale(), 1);
         EXPECT_FLOAT_EQ(v.h.rt().fixedDeltaTime(), 0.02f);
         EXPECT_FALSE(v.state().IsSlowMode);
         EXPECT_TRUE(v.controls().DoslowMo);
       }},
      {"BluePowerUp",
       [](View& v) {
         EXPECT_TRUE(v.h.object("Star/Shield")->activeSelf());
         EXPECT_TRUE(v.starIsTrigger());
         // The shield costs speed while it is held, and the release has to give that back as well
         // as hide the shield.
         EXPECT_FLOAT_EQ(v.speed(), 3.5f);
       },
       [](View& v) {
         EXPECT_FALSE(v.h.object("Star/Shield")->activeSelf());
         EXPECT_FALSE(v.starIsTrigger());
         EXPECT_FLOAT_EQ(v.speed(), 6.8f);
       }},
      {"YellowPowerUp", [](View& v) { EXPECT_FLOAT_EQ(v.speed(), 10); },
       [](View& v) { EXPECT_FLOAT_EQ(v.speed(), 6.8f); }},
      {"CyanPowerUp",
       [](View& v) {
         EXPECT_TRUE(v.controls().cyanshoot);
         // Two frames are enough for the first shot, while the pause before the second is far
         // longer. The lower bound keeps this check independent of the pacing.
         EXPECT_GE(v.soundCount("playershoot"), 1);
       },
       [](View& v) { EXPECT_FALSE(v.controls().cyanshoot); }},
      {"OrangePowerUp",
       [](View& v) {
         EXPECT_TRUE(v.controls().orangeshoot);
         EXPECT_GE(v.soundCount("playershoot"), 1);
       },
       [](View& v) { EXPECT_FALSE(v.controls().orangeshoot); }},
      {"PurplePowerUp",
       [](View& v) {
         EXPECT_TRUE(v.state().isghostmode);
         EXPECT_TRUE(v.starIsTrigger());
         EXPECT_FLOAT_EQ(v.starSprite().materialColor.a, 0.5f);
       },
       [](View& v) {
         EXPECT_FALSE(v.state().isghostmode);
         EXPECT_FALSE(v.starIsTrigger());
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    // Each power gets its own harness and scene, so a time scale, speed or flag left by one row
    // cannot make the next one pass or fail.
    Harness h;
    ASSERT_TRUE(h.loadFixture(Build()));
    h.frames(1);
    View v{h};
    Arm(v, c.type);
    ASSERT_TRUE(h.press("PowerButton"));
    h.frames(2);
    c.held(v);
    ASSERT_TRUE(h.release("PowerButton"));
    h.frames(2);
    c.released(v);
    EXPECT_EQ(v.bar().PowerUpType, c.type);  // releasing the button leaves the period running
  }
}

TEST(PowerButton, RedSlowsTimeOnceAndASecondReleaseDoesNothing) {
  Harness h;
  ASSERT_TRUE(h.loadFixture(Build()));
  h.frames(1);
  View v{h};
  Arm(v, "RedPowerUp");
  // The two presses use different values so they can be told apart: 0.25 after both means only the
  // first one set the time scale.
  v.controls().slowmo = 0.25f;
  v.controls().OnPress();
  v.controls().slowmo = 0.5f;  // a second press must not slow time again
  v.controls().OnPress();
  EXPECT_FLOAT_EQ(h.rt().timeScale(), 0.25f);
  v.controls().OnRelease();
  // One release undoes the slow motion, however many presses came before it.
  EXPECT_FLOAT_EQ(h.rt().timeScale(), 1);
  h.rt().setTimeScale(0.7f);  // something else's business; a stray release must leave it
  v.controls().OnRelease();
  EXPECT_FLOAT_EQ(h.rt().timeScale(), 0.7f);
}

TEST(PowerButton, ReleaseAfterThePeriodEndedDoesNothing) {
  Harness h;
  ASSERT_TRUE(h.loadFixture(Build()));
  h.frames(1);
  View v{h};
  Arm(v, "YellowPowerUp");
  v.controls().OnPress();
  // Clears only the flag and leaves the bar's own clean-up out, so any change after this point
  // could come from OnRelease alone.
  v.state().onPower = false;
  // 4 is neither the normal 6.8 nor the power's 10, so any write to the speed by the release would
  // show.
  PlayerController::instance->speed = 4;
  // Taken after the press, which has already clicked once; the release must add no further click.
  const auto clicks = v.soundCount("btnsound");
  v.controls().OnRelease();
  EXPECT_FLOAT_EQ(v.speed(), 4);
  EXPECT_EQ(v.soundCount("btnsound"), clicks);
}

TEST(PowerButton, InvisibilityKeepsTheStarsColourAndOnlyChangesAlpha) {
  Harness h;
  ASSERT_TRUE(h.loadFixture(Build()));
  h.frames(1);
  View v{h};
  Arm(v, "PurplePowerUp");
  // Starting the period dressed the star at full brightness; take its colour from there.
  const ld::Color base = v.starSprite().materialColor;
  v.controls().OnPress();
  // Ten frames give any work done per frame the chance to shift the colour before it is compared.
  h.frames(10);
  const ld::Color held = v.starSprite().materialColor;
  // withAlpha replaces alpha alone, so this comparison also fails if red, green or blue moves.
  EXPECT_EQ(held, base.withAlpha(0.5f));
  v.controls().OnRelease();
  // No frame runs between the release and this check, so the look must be restored inside
  // OnRelease itself.
  EXPECT_EQ(v.starSprite().materialColor, base.withAlpha(1));
}

TEST(RunStart, JoystickFollowsTheStoredChoice) {
  struct Case {
    int stored;
    bool fixed;
  };  // stored -1: nothing stored
  // Missing and 0 both mean the floating stick. Any other value tried here, even 7, means the
  // fixed one, so the setting is read as zero or not zero.
  for (Case c : {Case{-1, false}, Case{0, false}, Case{1, true}, Case{7, true}}) {
    SCOPED_TRACE(c.stored);
    Harness h;
    // The setting has to be stored before the scene loads, because the choice is made when the
    // controller starts.
    if (c.stored >= 0) h.setting("fxdjst", c.stored);
    ASSERT_TRUE(h.loadFixture([](ld::Scene& s) {
      // The shared fixture has no joysticks. They are added after it is built and before the first
      // frame, so the controller finds both references set when it starts.
      powerfx::Build()(s);
      auto* controls = s.find("Controller")->getComponent<UIController>();
      controls->fxdjoystick = &s.createObject("Fixed");
      controls->Fljoystick = &s.createObject("Floating");
    }));
    h.frames(1);
    EXPECT_EQ(h.object("Fixed")->activeSelf(), c.fixed);
    EXPECT_EQ(h.object("Floating")->activeSelf(), !c.fixed);
  }
}

TEST(RunStart, ARunLeftInSlowMotionStartsTheNextAtNormalTime) {
  Harness h;
  // These are the values the red power sets while held, as if the previous run had ended with the
  // button down.
  ASSERT_TRUE(h.loadFixture(Build({.startTimeScale = 0.1f, .startStep = 0.002f})));
  h.frames(1);
  EXPECT_FLOAT_EQ(h.rt().timeScale(), 1);
  EXPECT_FLOAT_EQ(h.rt().fixedDeltaTime(), 0.02f);
  // The guard must be open again too, or the first red power of the new run could not slow time.
  EXPECT_TRUE(powerfx::View{h}.controls().DoslowMo);
}

TEST(Shield, DisablePlayerDeactivatesTheStar) {
  Harness h;
  ASSERT_TRUE(h.loadFixture(Build()));
  h.frames(1);
  View v{h};
  Arm(v, "BluePowerUp");
  // The shield object starts inactive, so the press is what brings its Deflector to life before
  // the test looks at it.
  v.controls().OnPress();
  auto* shield = h.get<Deflector>("Star/Shield");
  // The fixture never assigns this pointer, so the Deflector has to find the shared state by
  // itself.
  EXPECT_EQ(shield->helper, &v.state());
  EXPECT_TRUE(shield->callHandler("DisablePlayer"));
  // The handler is called on the shield, yet it is the star, its parent, that goes inactive.
  EXPECT_FALSE(v.star().activeSelf());
}

}  // namespace
