// Picking up a power and its period: the gate on the shared flags, the banner and the hint,
// the timer with slow motion, the end of the period, and the volleys.
#include <gtest/gtest.h>

#include <cmath>

#include "power_fixture.h"

namespace {

using powerfx::Build;
using powerfx::View;

// The expected outcome for one pickup. index selects a name in kPickupNames, so it has to follow
// that array's order, and label and material are compared as exact text.
struct PickupRow {
  int index;
  const char* type;
  const char* label;
  const char* material;
};
const PickupRow kPickups[] = {
    {0, "RedPowerUp", "SLOW MO!.", "red"},       {1, "BluePowerUp", "SHIELD", "blue"},
    {2, "YellowPowerUp", "SPEED", "yellow"},     {3, "CyanPowerUp", "BACK FIRE", "cyan"},
    {4, "PurplePowerUp", "INVISIBLE", "purple"}, {5, "OrangePowerUp", "FIRE", "orange"},
};

TEST(Pickup, CollectingArmsThePowerAndShowsTheBanner) {
  for (const PickupRow& row : kPickups) {
    SCOPED_TRACE(row.type);
    Harness h;
    ASSERT_TRUE(h.loadFixture(Build()));
    h.frames(1);
    View v{h};
    ld::GameObject* pick = h.object(powerfx::kPickupNames[row.index]);
    // A place away from the origin, so the check on the burst's position cannot pass just because
    // nothing moved it.
    pick->transform().setPosition({3, 2, 0});
    v.collect(row.index);

    EXPECT_EQ(v.state().PowerType, row.type);
    EXPECT_TRUE(v.state().onPower);
    EXPECT_FALSE(v.state().ontimeout);
    EXPECT_FALSE(pick->activeSelf());
    // The sprite is switched off as well as the object, so reactivating the pickup does not by
    // itself make this sprite visible again.
    EXPECT_FALSE(pick->getComponent<ld::SpriteRenderer>()->enabled());
    const ld::Color colour = v.pickup(row.index).colour();
    EXPECT_EQ(h.get<ld::Image>("Banner")->color, colour);
    EXPECT_EQ(h.get<ld::Text>("Banner/Label")->text, row.label);
    EXPECT_EQ(h.get<ld::Animator>("Banner")->triggerCount("powerui"), 1);
    auto* burst = h.get<ld::ParticleSystem>("Burst");
    EXPECT_EQ(burst->plays, 1);
    // The banner, the burst and the pickup share one colour, read from the pickup itself and not
    // repeated in the table.
    EXPECT_EQ(burst->startColor, colour);
    EXPECT_EQ(h.object("Burst")->transform().position().xy(), ld::Vec2(3, 2));
    EXPECT_EQ(v.soundCount("powerUp"), 1);
    // The period has begun, dressed in the power's look, but the power itself waits for the button.
    EXPECT_FALSE(v.bar().PowerUpEnd);
    EXPECT_EQ(v.bar().PowerUpType, row.type);
    EXPECT_TRUE(h.object("PowerButton")->activeSelf());
    EXPECT_EQ(v.starSprite().material, row.material);
    EXPECT_FLOAT_EQ(v.speed(), 6.8f);
    EXPECT_FLOAT_EQ(h.rt().timeScale(), 1);
    EXPECT_FALSE(h.object("Star/Shield")->activeSelf());
  }
}

// A pickup is taken only when onPower is false, ontimeout is true and the star is what touches it.
// Each later row breaks just one of these conditions.
TEST(Pickup, TakenOnlyByTheStarWhileNoPowerIsHeld) {
  struct Case {
    const char* name;
    bool onPower, ontimeout, byShield, collected;
  };
  const Case cases[] = {
      {"free", false, true, false, true},
      {"a power held", true, true, false, false},
      {"no time-out yet", false, false, false, false},
      {"touched by the shield", false, true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Harness h;
    ASSERT_TRUE(h.loadFixture(Build()));
    h.frames(1);
    View v{h};
    v.state().onPower = c.onPower;
    v.state().ontimeout = c.ontimeout;
    // Keeps the type in step with the flag, so the refused case looks like a real period of
    // another power.
    v.state().PowerType = c.onPower ? "YellowPowerUp" : "";
    ld::GameObject* pick = h.object("BluePick");
    pick->setActive(true);
    // Calls the handler directly, so the result depends on the gate and not on colliders
    // overlapping. The shield is a child of the star but has its own tag.
    v.pickup(1).onTrigger(c.byShield ? *h.object("Star/Shield") : v.star());
    EXPECT_EQ(!pick->activeSelf(), c.collected);
    EXPECT_EQ(v.state().PowerType == "BluePowerUp", c.collected);
    EXPECT_EQ(v.soundCount("powerUp"), c.collected ? 1 : 0);
  }
}

TEST(Pickup, WithoutATimerBarThePowerIsArmedButThePickupStays) {
  Harness h;
  ASSERT_TRUE(h.loadFixture([](ld::Scene& s) {
    Build()(s);
    // The pickup looks for the bar by this tag. The View finds it by object name, so bar() still
    // works below.
    s.find("Bar")->tag = "";
  }));
  h.frames(1);
  View v{h};
  v.collect(1);
  EXPECT_EQ(v.state().PowerType, "BluePowerUp");
  EXPECT_TRUE(v.state().onPower);
  // Setting the flags and hiding the sprite do not need the bar, but switching the pickup off and
  // starting the period do. That is why the object stays active with its sprite disabled.
  EXPECT_TRUE(h.object("BluePick")->activeSelf());
  EXPECT_FALSE(h.get<ld::SpriteRenderer>("BluePick")->enabled());
  EXPECT_TRUE(v.bar().PowerUpEnd);
  EXPECT_FALSE(h.object("PowerButton")->activeSelf());
}

TEST(Pickup, FirstPowerHintShowsOnRedWhileFirstPowerIsOne) {
  struct Case {
    int pickup;
    int firstPower;
    bool shown;
  };  // firstPower -1: nothing stored
  // A missing setting counts as 1, so a new player sees the hint on the first red pickup. Blue and
  // orange never show it in these rows, whether the setting is 1 or missing.
  for (Case c :
       {Case{0, -1, true}, Case{0, 1, true}, Case{0, 0, false}, Case{1, 1, false}, Case{5, -1, false}}) {
    SCOPED_TRACE(testing::Message() << powerfx::kPickupNames[c.pickup] << " firstPower " << c.firstPower);
    Harness h;
    if (c.firstPower >= 0) h.setting("firstPower", c.firstPower);
    ASSERT_TRUE(h.loadFixture(Build()));
    h.frames(1);
    View v{h};
    v.collect(c.pickup);
    EXPECT_EQ(h.object("Hint")->activeSelf(), c.shown);
    if (!c.shown) continue;
    // The first press of the button clears the setting and hides the hint.
    ASSERT_TRUE(h.press("PowerButton"));
    // Checked without running a frame, so the press itself must hide the hint.
    EXPECT_FALSE(h.object("Hint")->activeSelf());
    EXPECT_EQ(h.settings().getInt("firstPower", -1), 0);
  }
}

TEST(Period, LastsMaxWhateverTheDurationAsked) {
  Harness h;
  ASSERT_TRUE(h.loadFixture(Build()));
  h.frames(1);
  View v{h};
  // The bar's own Max sets the length of the period; the duration passed by the pickup does not
  // change it.
  v.bar().Max = 2;
  v.collect(2);
  // Measured on the game clock. Yellow leaves the time scale at 1, and the limit of 10 seconds in
  // the loop below keeps a period that never ends from hanging the test.
  const float start = h.rt().time();
  while (!v.bar().PowerUpEnd && h.rt().time() - start < 10) h.frames(1);
  // At 60 frames a second, 0.05 allows for about three frames of rounding.
  EXPECT_NEAR(h.rt().time() - start, 2, 0.05);
}

TEST(Period, TheEndPutsEverythingBack) {
  struct Case {
    int pickup;
    const char* name;
  };
  for (Case c : {Case{0, "red held"}, Case{1, "blue held"}, Case{2, "yellow held"}, Case{4, "purple held"},
                 Case{3, "cyan held"}}) {
    SCOPED_TRACE(c.name);
    Harness h;
    ASSERT_TRUE(h.loadFixture(Build()));
    h.frames(1);
    View v{h};
    // Keeps the slowest row short. Red held drains 2 units per game second at a tenth of the
    // speed, so 1 unit takes 5 real seconds, or 300 frames, well under the limit of 2000.
    v.bar().Max = 1;
    // Moves the glow meter to a known value so that its refill to MaxCharge at the end can be
    // seen.
    v.bar().Charge = 3;
    v.collect(c.pickup);
    // The button is never released here, so the end of the period has to undo a power that is
    // still held.
    ASSERT_TRUE(h.press("PowerButton"));
    // Taken after the pickup has played its own sound, so the + 1 below is the sound of the
    // period's end.
    const int powerUps = v.soundCount("powerUp");
    // Checked in the frame the period ends: from the next step on the glow meter runs again.
    for (int f = 0; f < 2000 && !v.bar().PowerUpEnd; ++f) h.frames(1);
    ASSERT_TRUE(v.bar().PowerUpEnd);
    EXPECT_FALSE(v.state().onPower);
    // Together with onPower being false, this reopens the gate for the next pickup.
    EXPECT_TRUE(v.state().ontimeout);
    EXPECT_EQ(v.state().PowerType, "");
    EXPECT_EQ(v.bar().PowerUpType, "");
    EXPECT_FALSE(h.object("PowerButton")->activeSelf());
    EXPECT_FLOAT_EQ(v.bar().Charge, v.bar().MaxCharge);
    EXPECT_EQ(v.soundCount("powerUp"), powerUps + 1);
    EXPECT_EQ(v.starSprite().material, "default");
    EXPECT_FLOAT_EQ(v.starSprite().materialColor.a, 1);
    EXPECT_EQ(h.get<ld::Image>("Bar")->color, v.bar().white);
    EXPECT_FLOAT_EQ(h.rt().timeScale(), 1);
    EXPECT_FLOAT_EQ(h.rt().fixedDeltaTime(), 0.02f);
    EXPECT_FALSE(v.state().IsSlowMode);
    EXPECT_FALSE(v.state().isghostmode);
    EXPECT_FALSE(v.starIsTrigger());
    EXPECT_FALSE(h.object("Star/Shield")->activeSelf());
    EXPECT_FLOAT_EQ(v.speed(), 6.8f);
    EXPECT_FALSE(v.controls().cyanshoot);
    // The next red power can slow time again.
    EXPECT_TRUE(v.controls().DoslowMo);
  }
}

TEST(Period, SlowMotionDrainsTwiceAsFastOnTheGameClock) {
  Harness h;
  ASSERT_TRUE(h.loadFixture(Build()));
  h.frames(1);
  View v{h};
  v.collect(0);
  ASSERT_TRUE(h.press("PowerButton"));
  // Read right after the press with no frame between, so the whole measured drain happens in slow
  // motion.
  const float charge0 = v.bar().PowerUPCharge;
  const float t0 = h.rt().time();
  h.frames(600);  // ten real seconds, one game second at a tenth of the speed
  const float game = h.rt().time() - t0;
  EXPECT_NEAR(game, 1, 0.05);
  // One game second costs 2 units, but it lasts ten real seconds. Holding the button therefore
  // still stretches the period: a full charge of 7 would last 35 real seconds instead of 7.
  EXPECT_NEAR(charge0 - v.bar().PowerUPCharge, 2 * game, 0.05);
  // Releasing brings back the normal drain.
  ASSERT_TRUE(h.release("PowerButton"));
  // A new starting point, because the rate changes with the release. The next 60 frames are one
  // game second and cost 1 unit.
  const float charge1 = v.bar().PowerUPCharge;
  h.frames(60);
  EXPECT_NEAR(charge1 - v.bar().PowerUPCharge, 1, 0.05);
}

TEST(Period, ChargePointsAndShootingStarsAddPowerTime) {
  struct Case {
    const char* gift;
    float left, want;
  };
  // A charge point adds 1 and a falling star adds 2, but only if the whole gift fits under Max.
  // With Max at 7, 6.5 + 1 = 7.5 is refused outright and not cut down to 7.
  const Case cases[] = {
      {"ChargePoint", 3, 4},
      {"ChargePoint", 6.5f, 6.5f},  // within a second of Max: nothing
      {"FallingStar", 3, 5},
      {"FallingStar", 5.5f, 5.5f},  // within two seconds of Max: nothing
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.gift << " at " << c.left);
    Harness h;
    ASSERT_TRUE(h.loadFixture(Build()));
    h.frames(1);
    View v{h};
    v.collect(2);
    // The rows are worked out for a Max of 7, so a changed default should stop the test here and
    // not fail in the sums.
    ASSERT_FLOAT_EQ(v.bar().Max, 7);
    v.bar().PowerUPCharge = c.left;
    ld::GameObject* gift = h.object(c.gift);
    gift->setActive(true);
    // Offers the touch to every behaviour on the object, so one loop serves both kinds of gift
    // without naming their classes.
    for (auto& comp : gift->components())
      if (auto* b = dynamic_cast<ld::Behaviour*>(comp.get())) b->onTrigger(v.star());
    EXPECT_FLOAT_EQ(v.bar().PowerUPCharge, c.want);
    // The timer goes on from the new value.
    h.frames(30);
    // Thirty frames are half a second at normal speed, which drains 0.5.
    EXPECT_NEAR(v.bar().PowerUPCharge, c.want - 0.5f, 0.03f);
  }
}

TEST(Period, WarnsDuringItsLastThreeSeconds) {
  Harness h;
  ASSERT_TRUE(h.loadFixture(Build()));
  h.frames(1);
  View v{h};
  v.bar().Max = 5;
  v.collect(1);
  auto* warning = h.get<ld::Animator>("LowWarning");
  // One second in, 4 seconds are left, which is still outside the warning.
  h.frames(60);
  EXPECT_FALSE(warning->getBool("lowenergy"));
  EXPECT_EQ(v.soundCount("lowenergy"), 0);
  h.frames(90);  // 2.5 s in: 2.5 s left
  EXPECT_TRUE(warning->getBool("lowenergy"));
  EXPECT_GE(v.soundCount("lowenergy"), 1);
  // Brings the total to 350 frames, or about 5.8 seconds, safely past the end of the 5 second
  // period.
  h.frames(200);
  EXPECT_TRUE(v.bar().PowerUpEnd);
  EXPECT_FALSE(warning->getBool("lowenergy"));
}

TEST(Period, ANewPeriodReleasesTheOldPowerAndRestartsTheTimer) {
  Harness h;
  ASSERT_TRUE(h.loadFixture(Build()));
  h.frames(1);
  View v{h};
  v.collect(0);
  ASSERT_TRUE(h.press("PowerButton"));
  ASSERT_FLOAT_EQ(h.rt().timeScale(), 0.1f);
  // Five real seconds of slow motion are half a game second and drain about 1 unit, enough to show
  // that the timer is refilled below.
  h.frames(300);
  ASSERT_LT(v.bar().PowerUPCharge, v.bar().Max);
  // Starts the bar directly, because the gate refuses a second pickup while a power is held.
  v.bar().StartPowerupProgress("OrangePowerUp", 8);
  // The old power has to be released before the new one takes over, or slow motion would stay on
  // with no red power left to end it.
  EXPECT_FLOAT_EQ(h.rt().timeScale(), 1);
  EXPECT_FLOAT_EQ(h.rt().fixedDeltaTime(), 0.02f);
  EXPECT_FALSE(v.state().IsSlowMode);
  EXPECT_FLOAT_EQ(v.bar().PowerUPCharge, v.bar().Max);
  EXPECT_EQ(v.starSprite().material, "orange");
  EXPECT_EQ(h.get<ld::Image>("Bar")->color, v.bar().orange);
}

TEST(Period, AnUnknownTypeRunsWithoutAnyChangeOfLook) {
  Harness h;
  ASSERT_TRUE(h.loadFixture(Build()));
  h.frames(1);
  View v{h};
  v.bar().Max = 1;
  // Read before the period starts, since the comparison below is against the bar's own earlier
  // colour and not a fixed one.
  const ld::Color barColour = h.get<ld::Image>("Bar")->color;
  v.bar().StartPowerupProgress("GreenPowerUp", 8);
  EXPECT_TRUE(h.object("PowerButton")->activeSelf());
  EXPECT_EQ(v.starSprite().material, "default");
  EXPECT_EQ(h.get<ld::Image>("Bar")->color, barColour);
  // Ninety frames are 1.5 seconds, past the Max of 1. The unknown type must still run out and hide
  // the button.
  h.frames(90);
  EXPECT_TRUE(v.bar().PowerUpEnd);
  EXPECT_FALSE(h.object("PowerButton")->activeSelf());
}

TEST(Period, ReleaseAllLeavesThePeriodRunning) {
  Harness h;
  ASSERT_TRUE(h.loadFixture(Build()));
  h.frames(1);
  View v{h};
  v.collect(1);
  ASSERT_TRUE(h.press("PowerButton"));
  ASSERT_TRUE(h.object("Star/Shield")->activeSelf());
  // Drops the effects of the power but not the period: the timer, the type and the button carry
  // on, so the power can be used again.
  v.bar().onReleasePowerAll();
  EXPECT_FALSE(h.object("Star/Shield")->activeSelf());
  EXPECT_FLOAT_EQ(v.speed(), 6.8f);
  EXPECT_FALSE(v.bar().PowerUpEnd);
  EXPECT_TRUE(h.object("PowerButton")->activeSelf());
  // The harness still holds the button down from the first press, so it is let go before it can be
  // pressed again.
  ASSERT_TRUE(h.release("PowerButton"));
  ASSERT_TRUE(h.press("PowerButton"));
  EXPECT_TRUE(h.object("Star/Shield")->activeSelf());
}

TEST(Volley, ShotsComeAtLeastAFifthOfASecondApartFromTheirShotPoint) {
  struct Case {
    int pickup;
    const char* point;
  };
  for (Case c : {Case{3, "Star/Back"}, Case{5, "Star/Front"}}) {
    SCOPED_TRACE(c.point);
    Harness h;
    ASSERT_TRUE(h.loadFixture(Build()));
    h.frames(1);
    View v{h};
    // Turning the star moves and turns its shot points, so a shot placed by the star's own
    // position or by an unrotated offset would fail below.
    v.star().transform().setRotation(30);
    v.collect(c.pickup);
    ASSERT_TRUE(h.press("PowerButton"));
    std::vector<float> shotTimes;
    int shots = 0;
    // Sixty-one frames are just over a second. The pause ends on a frame boundary and can run
    // slightly over 0.2 seconds, so 4 or 5 shots are accepted.
    for (int f = 0; f < 61; ++f) {
      h.frames(1);
      // The sound count serves as the shot signal, and the time noted is that of the frame in
      // which it rises.
      if (v.soundCount("playershoot") > shots) {
        shots = v.soundCount("playershoot");
        shotTimes.push_back(h.rt().time());
      }
    }
    ASSERT_GE(shotTimes.size(), 4u);
    EXPECT_LE(shotTimes.size(), 5u);
    for (size_t i = 1; i < shotTimes.size(); ++i) EXPECT_GE(shotTimes[i] - shotTimes[i - 1], 0.2f - 1e-4f);
    // Every shot left from the shot point, facing its way.
    const auto& from = h.object(c.point)->transform();
    int fired = 0;
    const int pool = c.pickup == 3 ? 0 : 1;  // cyan shots, then orange ones
    for (auto* o : h.get<ProjectilePooler>("Projectiles")->pools[pool].PooledObjects) {
      // Objects still waiting in the pool are inactive, so the active ones are the shots that were
      // fired.
      if (!o->activeSelf()) continue;
      ++fired;
      EXPECT_NEAR(o->transform().rotation(), from.rotation(), 1e-3);
      // The templates in the fixture are bare objects with nothing to move them, so each shot
      // still sits where it was placed.
      EXPECT_NEAR(ld::Distance(o->transform().position().xy(), from.position().xy()), 0, 1e-4);
    }
    EXPECT_EQ(fired, shots);
    ASSERT_TRUE(h.release("PowerButton"));
    h.frames(60);
    // A full second after the release is several pauses long, so a volley that had kept running
    // would have fired again.
    EXPECT_EQ(v.soundCount("playershoot"), shots);
  }
}

TEST(Volley, PressingAgainDuringThePauseFiresAtOnce) {
  Harness h;
  ASSERT_TRUE(h.loadFixture(Build()));
  h.frames(1);
  View v{h};
  v.collect(5);
  ASSERT_TRUE(h.press("PowerButton"));
  h.frames(1);
  ASSERT_EQ(v.soundCount("playershoot"), 1);
  ASSERT_TRUE(h.release("PowerButton"));
  // Two frames are about 0.03 seconds, far less than the pause of 0.2. The second shot must
  // therefore come from a new volley and not from the old one resuming.
  h.frames(2);
  ASSERT_TRUE(h.press("PowerButton"));
  h.frames(1);
  EXPECT_EQ(v.soundCount("playershoot"), 2);
}

TEST(Volley, AnEmptyPoolCostsTheShotAndThePacingGoesOn) {
  Harness h;
  // Two shots in the pool against at least four fired in a second, so the pool is sure to run dry.
  ASSERT_TRUE(h.loadFixture(Build({.shotPoolSize = 2})));
  h.frames(1);
  View v{h};
  v.collect(3);
  ASSERT_TRUE(h.press("PowerButton"));
  h.frames(60);
  // The sound plays for every shot of the volley, whether or not the pool had a projectile to
  // give.
  EXPECT_GE(v.soundCount("playershoot"), 4);
  int nulls = 0;
  for (std::string_view line : h.log()) nulls += line == "null projectile";
  // The first two shots take the two pooled objects, and each later one logs a single line. Five
  // sounds would mean three lines.
  EXPECT_EQ(nulls, v.soundCount("playershoot") - 2);
}

}  // namespace
