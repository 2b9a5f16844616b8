// The star: the movement ramp, slow motion, facing, the published position, the deadly contacts,
// the joystick it follows and what the "isJoystick" setting hides.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "star_fixture.h"

namespace {

// The expected values below come from these two numbers: a ramp of 40 units per second squared
// adds 40 * 0.02 = 0.8 per frame, so 6.8 is passed on the ninth frame.
constexpr float kStep = 0.02f;
constexpr float kTopSpeed = 6.8f;

TEST(StarMovement, RampsByStepLengthPerFrameAndClampsToSpeed) {
  star::Fixture f;
  // The fixture has already run one frame, so the ramp is put back to zero and the frame counts
  // below start from a known value.
  f.pc->acceleration = 0;
  f.h.stick(1, 0);
  f.h.frames(1);
  EXPECT_NEAR(f.velocity().x, 40 * kStep, 1e-4) << "the ramp uses the step length, not the frame time";
  f.h.frames(4);
  EXPECT_NEAR(f.velocity().x, 5 * 40 * kStep, 1e-4);
  f.h.frames(10);
  EXPECT_NEAR(f.velocity().x, kTopSpeed, 1e-4);
  // After 1 + 4 + 10 frames the ramp stands at 15 * 0.8 = 12 while the velocity stays at 6.8: the
  // limit is applied to the velocity, not to the stored ramp.
  EXPECT_NEAR(f.pc->acceleration, 15 * 40 * kStep, 1e-3) << "the ramp itself is not clamped";

  f.h.stick(0, 0);
  f.h.frames(1);
  EXPECT_EQ(f.velocity(), ld::Vec2{}) << "released: no inertia";
  f.h.stick(0, -1);
  f.h.frames(1);
  // A ramp reset on release would give only 0.8 here. Full speed on the first frame shows that
  // letting go clears the velocity alone.
  EXPECT_NEAR(f.velocity().y, -kTopSpeed, 1e-4) << "pushed again: the ramp was kept";

  // The ramp is already past 10, so only the clamp holds the velocity down, and raising it shows
  // on the very next frame.
  f.pc->speed = 10;
  f.h.frames(1);
  EXPECT_NEAR(f.velocity().y, -10, 1e-4) << "a new speed applies at once";
  EXPECT_EQ(PlayerController::position, f.pc->rgbdy->position());
}

TEST(StarMovement, SlowMotionDividesByTheTimeScaleAndStandsStillWhenFrozen) {
  struct Row {
    float scale, step, expectedX;
  };
  // The moving rows all fit 6.8 * 100 * step / scale: 0.002 / 0.1 and 0.02 / 1 are both 0.02 and
  // give 13.6, while 0.01 / 1 gives 6.8. Step and scale therefore have to be changed together to
  // keep the speed per game second.
  const Row rows[] = {
      {0.1f, 0.002f, 2 * kTopSpeed},  // the red power's settings: twice speed per game second
      {1, 0.02f, 2 * kTopSpeed},
      {1, 0.01f, kTopSpeed},
      {0, 0.02f, 0},  // frozen: no finite quotient, so the star stays where it is
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.scale);
    star::Fixture f;
    // The flag and the clock are separate: the flag selects the slow motion formula, and the scale
    // and step set below are what it works with.
    f.helper->IsSlowMode = true;
    f.h.rt().setTimeScale(r.scale);
    f.h.rt().setFixedDeltaTime(r.step);
    f.h.stick(1, 0);
    const ld::Vec3 before = f.pc->transform().position();
    f.h.frames(3);
    const ld::Vec2 v = f.velocity();
    // With a scale of 0 an unguarded division would give infinity or NaN, which would then spread
    // into the body's position.
    EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y));
    EXPECT_NEAR(v.x, r.expectedX, 1e-3);
    // Slow motion bypasses the ramp and holds it at zero, which is why normal movement afterwards
    // has to build up again.
    EXPECT_EQ(f.pc->acceleration, 0);
    if (r.scale == 0) {
      EXPECT_EQ(f.pc->transform().position(), before);
    }
  }
}

TEST(StarMovement, RampStartsAgainAfterSlowMotion) {
  star::Fixture f;
  f.helper->IsSlowMode = true;
  f.h.stick(1, 0);
  f.h.frames(2);
  f.helper->IsSlowMode = false;
  f.h.frames(1);
  // One normal frame gives 0.8, the first step of a new ramp, rather than a jump to 6.8.
  EXPECT_NEAR(f.velocity().x, 40 * kStep, 1e-4);
}

TEST(StarMovement, FacesTheJoystickAndKeepsItsFacingAtRest) {
  star::Fixture f;
  f.h.stick(1, 0);
  f.h.frames(2);
  EXPECT_NEAR(f.pc->transform().up().x, 1, 1e-4);
  // A centred stick has no direction to turn towards, so the last facing must survive it.
  f.h.stick(0, 0);
  f.h.frames(2);
  EXPECT_NEAR(f.pc->transform().up().x, 1, 1e-4);
  // The facing is a unit vector however far the stick is pushed: (-0.5, -0.5) becomes -0.7071 on
  // both axes.
  f.h.stick(-0.5f, -0.5f);
  f.h.frames(2);
  EXPECT_NEAR(f.pc->transform().up().x, -std::sqrt(0.5f), 1e-4);
  EXPECT_NEAR(f.pc->transform().up().y, -std::sqrt(0.5f), 1e-4);
}

TEST(StarContacts, TagsDecideDeathDeactivationAndTheReviveStep) {
  // Death and deactivation are separate columns because a solid projectile hit kills the star yet
  // leaves its object active, unlike a border or a yellow enemy.
  struct Row {
    const char* tag;
    bool trigger;
    bool ghost;
    const char* power;
    bool dies;
    bool staysActive;
  };
  const Row rows[] = {
      {"Border", false, false, "", true, false},
      {"EnemyYellow", false, false, "", true, false},
      {"Projectile", false, false, "", true, true},  // the projectile deactivates the star itself
      {"Enemy", false, false, "", false, true},
      {"Projectile", true, false, "", true, true},
      {"Projectile", true, false, "RedPowerUp", true, true},
      {"Projectile", true, true, "", false, true},              // invisible
      {"Projectile", true, false, "BluePowerUp", false, true},  // the whole blue period protects
      {"Border", true, false, "", false, true},
      {"Projectile", false, true, "BluePowerUp", true, true},  // solid hits ignore both
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << r.tag << (r.trigger ? " trigger" : " solid") << " ghost=" << r.ghost
                                    << " power=" << r.power);
    star::Fixture f([&](ld::Scene& s) { s.createObject("Other").tag = r.tag; });
    // These are set after the fixture's first frame because Helper clears the ghost flag and the
    // power type on that frame.
    f.helper->isghostmode = r.ghost;
    f.helper->PowerType = r.power;
    // Sounds and objects from the set-up are taken out of the count here, so the checks below see
    // only what this one contact causes.
    f.h.soundsSince();
    const int created = f.h.scene().objectsCreatedSinceStart();
    ld::GameObject& other = *f.h.object("Other");
    // The handlers are called directly, so the result depends on tags and flags alone and "Other"
    // needs no body or collider.
    if (r.trigger) f.pc->onTrigger(other);
    else f.pc->onCollision(other);

    EXPECT_EQ(f.helper->IsPlayerDead, r.dies);
    EXPECT_EQ(f.h.object("Player")->activeSelf(), r.staysActive);
    const auto sounds = f.h.soundsSince();
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "playerDestroy"), r.dies ? 1 : 0);
    EXPECT_EQ(f.h.scene().objectsCreatedSinceStart() - created, r.dies ? 1 : 0) << "the death effect";

    // The revive step comes one game second later (with no ad loaded it goes home).
    f.h.frames(55);
    // At 60 frames a second, 55 frames are about 0.92 s, just short of the delay; the ten after
    // them bring it to 1.08 s, just past it.
    EXPECT_EQ(f.h.requestedScene(), -1);
    f.h.frames(10);
    // Scene 0 is requested for the deaths that deactivate the star as well, so the delayed step
    // must not depend on the star's object staying active.
    EXPECT_EQ(f.h.requestedScene(), r.dies ? 0 : -1);
  }
}

TEST(StarContacts, ADeadStarLeftActiveDiesAgainOnEachHit) {
  star::Fixture f([](ld::Scene& s) { s.createObject("Shot").tag = "Projectile"; });
  const int created = f.h.scene().objectsCreatedSinceStart();
  f.pc->onCollision(*f.h.object("Shot"));
  // The second hit comes through the other handler. Neither one checks whether the star is already
  // dead, so sound and effect are both produced twice.
  f.pc->onTrigger(*f.h.object("Shot"));
  const auto sounds = f.h.sounds();
  EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "playerDestroy"), 2);
  EXPECT_EQ(f.h.scene().objectsCreatedSinceStart() - created, 2);
}

TEST(StarContacts, RunningIntoTheBorderKillsTheStar) {
  star::Fixture f(
      [](ld::Scene& s) {
        auto& border = s.createObject("Edge");
        border.tag = "Border";
        // The star starts at x = 9, 2.5 units from the border's centre. At up to 6.8 units per
        // second the 60 frames below are ample, even with the ramp.
        border.transform().setPosition({11.5f, 0, 0});
        border.addComponent<ld::Rigidbody2D>().bodyType = "static";
        border.addComponent<ld::BoxCollider2D>().size = {1, 15};
      },
      {9, 0});
  f.h.stick(1, 0);
  f.h.frames(60);
  EXPECT_TRUE(f.helper->IsPlayerDead);
  EXPECT_FALSE(f.h.object("Player")->activeSelf());
  const auto sounds = f.h.sounds();
  // The first touch deactivates the star, so the remaining frames add no second death.
  EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "playerDestroy"), 1);
}

TEST(StarSetUp, JoystickSettingHidesImagesAndFadesThePowerButton) {
  struct Row {
    int stored;
    bool shown;
    float alpha;
  };
  // A stored value of -1 stands for a setting that was never written, which counts as shown.
  // Otherwise only exactly 1 shows the images; 2 hides them just as 0 does.
  const Row rows[] = {{-1, true, 0.2f}, {1, true, 0.2f}, {0, false, 0}, {2, false, 0}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.stored);
    star::Fixture f(
        [&](ld::Scene& s) {
          auto* pc = s.find("Player")->getComponent<PlayerController>();
          pc->joystickback = &s.createObject("JoyBack").addComponent<ld::Image>();
          pc->joystickmidd = &s.createObject("JoyKnob").addComponent<ld::Image>();
          pc->powerbtn = &s.createObject("PowerBtn").addComponent<ld::Image>();
          // Alpha starts at 1, which is neither expected result, so both 0.2 and 0 must have been
          // written by the set-up.
          pc->color = {0.2f, 0.4f, 0.6f, 1};
        },
        {0, 0},
        [&](Harness& h) {
          // This runs before the scene is loaded, so the value is already stored when the star's
          // set-up reads it.
          if (r.stored >= 0) h.setting("isJoystick", r.stored);
        });
    EXPECT_EQ(f.pc->joystickback->enabled(), r.shown);
    EXPECT_EQ(f.pc->joystickmidd->enabled(), r.shown);
    EXPECT_EQ(f.pc->powerbtn->color, (ld::Color{0.2f, 0.4f, 0.6f, r.alpha}));
    EXPECT_FLOAT_EQ(f.pc->color.a, r.alpha);
    f.h.stick(1, 0);
    f.h.frames(2);
    EXPECT_GT(f.velocity().x, 0) << "steering works either way";
  }
}

/// Picks the second joystick on its first frame, as the power controls do.
class PicksSecondJoystick : public ld::Behaviour {
  LD_COMPONENT(PicksSecondJoystick)
 public:
  // Set while the scene is built; the object belongs to the scene.
  ld::GameObject* first = nullptr;
  void onFirstFrame() override { first->setActive(false); }
};

// Both joysticks are active at load and "Stick" is switched off only on the first frame. A star
// that kept whatever it found at load would still hold "Stick" and ignore "Floating".
TEST(StarSetUp, FollowsTheJoystickLeftActiveByThePowerControls) {
  star::Fixture f([](ld::Scene& s) {
    star::AddJoystick(s, "Floating");
    s.createObject("Controls").addComponent<PicksSecondJoystick>().first = s.find("Stick");
  });
  f.h.stick(0, 1);
  f.h.frames(2);
  EXPECT_EQ(f.pc->joystick, f.h.get<ld::Joystick>("Floating"));
  EXPECT_GT(f.velocity().y, 0);
}

TEST(StarSetUp, ReactivationRunsTheSetUpAgainAndKeepsTheRamp) {
  star::Fixture f;
  f.h.frames(20);
  const float ramp = f.pc->acceleration;
  f.h.object("Player")->setActive(false);
  // Cleared by hand so that a valid pointer afterwards can only come from the set-up having run
  // again.
  f.pc->rgbdy = nullptr;
  f.h.object("Player")->setActive(true);
  EXPECT_NE(f.pc->rgbdy, nullptr);
  EXPECT_FLOAT_EQ(f.pc->acceleration, ramp);
}

TEST(StarSetUp, MissingHelperStopsTheSetUpWithOneMessage) {
  Harness h;
  // The scene is built without the usual fixture because that one adds a Helper.
  ASSERT_TRUE(h.loadFixture([](ld::Scene& s) { star::AddStar(s); }));
  h.stick(1, 0);
  // Frames with the stick pushed would reach any movement code that uses the missing helper, so
  // the star has to stay idle instead.
  h.frames(3);
  EXPECT_TRUE(h.logged("PlayerController: no object tagged \"Helper\" in the scene"));
  EXPECT_EQ(h.get<PlayerController>("Player")->helper, nullptr);
}

}  // namespace
