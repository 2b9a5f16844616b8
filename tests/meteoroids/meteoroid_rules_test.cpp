// Rules shared by the six meteoroid colours, checked once per colour against its own table row.
#include <gtest/gtest.h>

#include <optional>

#include "core/PlayerController.h"
#include "energy/Progress.h"
#include "fixture.h"
#include "meteoroids/BlueEnemy.h"
#include "meteoroids/CyanEnemy.h"
#include "meteoroids/EnemyRed.h"
#include "meteoroids/OrangeEnemy.h"
#include "meteoroids/PurpleEnemy.h"
#include "meteoroids/YellowEnemy.h"

namespace {

using Sounds_ = std::optional<std::vector<std::string>>;  // nullopt: the meteoroid survives
// Holds one hand-written table row per colour and runs the same typed tests against each, so a
// change to one colour shows up as a mismatch with its row. OneMeteoroid builds a fresh scene with
// a single meteoroid, runs one frame and exposes the meteoroid and the Helper; tests then advance
// frames or call the contact handlers directly. Sounds and log lines are read as differences since
// the last read, so a test drains them before the step it measures. Members that some colours lack
// are guarded by requires checks, which skip those parts at compile time.
const Sounds_ kSurvives = std::nullopt;

/// What each colour is expected to do, written from the game's rules (not from the traits).
struct Rules {
  // When false, a pause stops both the distance update and the countdown.
  bool countsWhilePaused;
  // The tint shows while timeLeft is at or below this value. With a delay of 3 and a value of 1,
  // that is about the last 50 of 150 frames.
  float reloadAt;  // 0: never fires
  const char* shotPool;
  // Sounds are listed in playing order. An empty list differs from nullopt: the meteoroid dies,
  // but silently.
  Sounds_ projectile, player, border, deflector, solidStar, triggerStar;
  const char* pickup;
  // Whether each pickup draw writes a line "no0", "no1" or "no2" to the log.
  bool logsDraw;
};
template <class M>
Rules RulesOf();
template <>
Rules RulesOf<EnemyRed>() {
  // Red is the one colour that stands still during a pause and the one that draws without logging.
  return {false,           1,         "Red",         {{"explode"}}, {{"popsound"}}, {{"explode"}},
          {{"ShieldPop"}}, kSurvives, {{"explode"}}, "PickupRed",   false};
}
template <>
Rules RulesOf<BlueEnemy>() {
  // The empty vector is spelled out because plain empty braces would make the optional nullopt,
  // turning a silent death into survival.
  return {true,
          1,
          "Blue",
          {{"explode"}},
          {{"popsound"}},
          {{"explode"}},
          {{"ShieldPop"}},
          kSurvives,
          {std::vector<std::string>{}},
          "PickupBlue",
          true};
}
template <>
Rules RulesOf<OrangeEnemy>() {
  // Orange is the one colour that a solid shooting star kills; the others die only when the star
  // arrives as a trigger.
  return {true,
          0.2f,
          "Orange",
          {{"explode"}},
          {{"popsound"}},
          {{"explode"}},
          {{"ShieldPop"}},
          {{"explode"}},
          {{"explode"}},
          "PickupOrange",
          true};
}
template <>
Rules RulesOf<PurpleEnemy>() {
  // Each contact that kills purple through a solid hit plays one extra "explode" after the usual
  // sound.
  return {true,
          2,
          "Purple",
          {{"explode", "explode"}},
          {{"popsound", "explode"}},
          {{"explode", "explode"}},
          {{"ShieldPop", "explode"}},
          kSurvives,
          {{"explode"}},
          "PickupPurple",
          true};
}
template <>
Rules RulesOf<CyanEnemy>() {
  return {
      true,      1.5f,          "Cyan",       {{"explode"}}, {{"popsound"}}, {{"explode"}}, {{"ShieldPop"}},
      kSurvives, {{"explode"}}, "PickupCyan", true};
}
template <>
Rules RulesOf<YellowEnemy>() {
  // Yellow has no shot pool and no reload, and it survives touching the player or the border.
  return {true,
          0,
          nullptr,
          {{"explode"}},
          kSurvives,
          kSurvives,
          {{"ShieldPop"}},
          kSurvives,
          {{"explode"}},
          "PickupYellow",
          true};
}

/// One meteoroid "M" at the origin facing up, the star 3 units ahead (holding band, in range).
template <class M>
struct OneMeteoroid {
  Harness h;
  M* m = nullptr;
  Helper* helper = nullptr;
  explicit OneMeteoroid(int chargePoints = 8) {
    // Must be set before the scene loads, because the first frame already measures the distance to
    // the star.
    PlayerController::position = {0, 3};
    EXPECT_TRUE(h.loadFixture([&](ld::Scene& s) {
      fixture::AddSharedState(s);
      fixture::AddKeepers(s, chargePoints);
      auto& mm =
          fixture::AddMeteoroid<M>(s, "M", {0, 0}, std::is_same_v<M, YellowEnemy> ? "EnemyYellow" : "Enemy");
      auto& boom = fixture::PlainTemplate(s, "Boom", "");
      boom.addComponent<ld::AutoRemove>();
      // Both effects share one template, so a death shows up as two created objects whichever
      // effect comes first.
      mm.destroyeffect = &boom;
      mm.Rippleeffect = &boom;
    }));
    // Uses up one 0.02 step of a running countdown, which the expected times below include.
    h.frames(1);
    m = h.get<M>("M");
    helper = Helper::instance;
  }
  ld::GameObject& Other(const std::string& tag) {
    auto& o = h.scene().createObject("Other" + tag);
    o.tag = tag;
    return o;
  }
  int ActiveChargePoints() {
    int n = 0;
    // A pooled point is active only once it has been placed, so the sum is the number dropped by
    // deaths so far.
    for (auto* p : ObjectPooler::Instance->PooledChargeParticlesObjects) n += p->activeSelf();
    return n;
  }
};

template <class M>
struct MeteoroidRules : ::testing::Test {};
using Colours = ::testing::Types<EnemyRed, BlueEnemy, OrangeEnemy, PurpleEnemy, CyanEnemy, YellowEnemy>;
// The suite is instantiated once per type, so each test below runs six times with TypeParam as the
// colour.
TYPED_TEST_SUITE(MeteoroidRules, Colours);

TYPED_TEST(MeteoroidRules, PerFrameGate) {
  const Rules rules = RulesOf<TypeParam>();
  {
    OneMeteoroid<TypeParam> f;
    f.helper->Ispaused = true;
    f.h.rt().setTimeScale(0);
    // Moving the star tells the two behaviours apart: a running gate measures 3.5, a stopped one
    // keeps the 3 from the first frame.
    PlayerController::position = {0, 3.5f};
    f.h.frames(10);
    EXPECT_FLOAT_EQ(f.m->distancebtwbody, rules.countsWhilePaused ? 3.5f : 3.0f);
    if constexpr (requires { f.m->timeLeft; }) {
      // One frame from the constructor plus ten here make 11 * 0.02 = 0.22 off the delay.
      if (rules.countsWhilePaused) EXPECT_NEAR(f.m->timeLeft, f.m->shootDelay - 11 * 0.02f, 1e-4);
      else
        EXPECT_NEAR(f.m->timeLeft, f.m->shootDelay - 0.02f, 1e-4) << "only the first unpaused frame counted";
    }
  }
  {
    OneMeteoroid<TypeParam> f;
    // Time scale stays at normal here, so physics steps run too and must not move the meteoroid,
    // not even yellow, which otherwise keeps approaching.
    f.helper->IsPlayerDead = true;
    PlayerController::position = {0, 3.5f};
    ld::Vec3 before = f.m->transform().position();
    f.h.frames(10);
    EXPECT_FLOAT_EQ(f.m->distancebtwbody, 3.0f) << "nothing runs while the star is dead";
    EXPECT_EQ(f.m->transform().position(), before);
    if constexpr (requires { f.m->timeLeft; }) {
      EXPECT_NEAR(f.m->timeLeft, f.m->shootDelay - 0.02f, 1e-4);
    }
  }
}

TYPED_TEST(MeteoroidRules, ReloadTintThenOneShotFromTheShotPoint) {
  // Yellow has no timeLeft, so for it the whole body is discarded and the test passes empty.
  if constexpr (requires(TypeParam & t) { t.timeLeft; }) {
    const Rules rules = RulesOf<TypeParam>();
    OneMeteoroid<TypeParam> f;
    f.m->shootDelay = 3;
    f.m->timeLeft = 3;
    f.h.rt().setTimeScale(0);  // no movement: only the per-frame countdown runs
    f.h.soundsSince();
    ld::SpriteRenderer* tinted = f.m->sr;
    ASSERT_NE(tinted, nullptr);
    auto* collider = f.m->gameObject().template getComponent<ld::Collider2D>();
    int frame = 0;
    bool shot = false;
    while (!shot && frame < 200) {
      f.h.frames(1);
      ++frame;
      auto played = f.h.soundsSince();
      shot = std::find(played.begin(), played.end(), "shoot") != played.end();
      // Leaves before the colour check, since firing restores the default tint and restarts the
      // countdown within the same frame.
      if (shot) break;
      const bool reloading = f.m->timeLeft <= rules.reloadAt;
      ASSERT_EQ(tinted->color, reloading ? fixture::kReload : fixture::kDefault) << "frame " << frame;
      if constexpr (std::is_same_v<TypeParam, PurpleEnemy>) {
        EXPECT_EQ(collider->isTrigger(), reloading);
        EXPECT_FLOAT_EQ(f.m->renderer->materialColor.a, reloading ? 0.5f : 1.0f);
      }
    }
    ASSERT_TRUE(shot);
    EXPECT_NEAR(frame, 150, 1) << "3 / 0.02 frames";
    EXPECT_EQ(tinted->color, fixture::kDefault);
    EXPECT_FLOAT_EQ(f.m->timeLeft, 3);
    EXPECT_FALSE(collider->isTrigger());
    if constexpr (std::is_same_v<TypeParam, PurpleEnemy>) {
      EXPECT_FLOAT_EQ(f.m->renderer->materialColor.a, 1);
    }

    ld::GameObject* launched = nullptr;
    for (auto& pool : ProjectilePooler::Instance->pools)
      for (auto* o : pool.PooledObjects)
        if (o->activeSelf()) {
          EXPECT_EQ(pool.tag, rules.shotPool);
          launched = o;
        }
    ASSERT_NE(launched, nullptr);
    // With time stopped the shot has not moved, so it still lies exactly where it was launched.
    EXPECT_EQ(launched->transform().position(), f.m->shotpoint->transform().position());
  }
}

TYPED_TEST(MeteoroidRules, ContactsThatKill) {
  const Rules rules = RulesOf<TypeParam>();
  struct Case {
    const char* tag;
    bool trigger;
    Sounds_ expected;
    bool usesUpOther;
  };
  const Case cases[] = {
      {"Projectile", false, rules.projectile, true},  {"Player", false, rules.player, false},
      {"Border", false, rules.border, false},         {"Deflector", false, rules.deflector, false},
      {"shootingstar", false, rules.solidStar, true}, {"shootingstar", true, rules.triggerStar, true},
      {"Projectile", true, kSurvives, false},         {"Untagged", false, kSurvives, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.tag) + (c.trigger ? " (trigger)" : " (solid)"));
    // A new scene for each contact keeps charge points, sounds and effects of one death out of the
    // next count.
    OneMeteoroid<TypeParam> f;
    f.m->transform().setPosition({1, 2, 0});
    ld::GameObject& other = f.Other(c.tag);
    // Taken after the other object is created, so that object is not counted as an effect.
    int made = f.h.scene().objectsCreatedSinceStart();
    f.h.soundsSince();
    if (c.trigger) f.m->onTrigger(other);
    else f.m->onCollision(other);
    const bool dies = c.expected.has_value();
    EXPECT_EQ(f.m->gameObject().activeSelf(), !dies);
    EXPECT_EQ(f.h.soundsSince(), dies ? *c.expected : std::vector<std::string>{});
    // A death places four points, well within the eight that the fixture pools.
    EXPECT_EQ(f.ActiveChargePoints(), dies ? 4 : 0);
    EXPECT_EQ(f.h.scene().objectsCreatedSinceStart() - made, dies ? 2 : 0) << "explosion and ripple";
    // Only a contact that kills uses up the projectile or star; a player, border or deflector
    // stays active.
    EXPECT_EQ(other.activeSelf(), !(dies && c.usesUpOther));
  }
}

TYPED_TEST(MeteoroidRules, PowerUpDropDraw) {
  const Rules rules = RulesOf<TypeParam>();
  // No charge points are pooled, as sixty deaths only need to show the draw.
  OneMeteoroid<TypeParam> f(0);
  ld::GameObject* pickup = f.h.object(rules.pickup);
  ld::GameObject& shot = f.Other("Projectile");
  int drops = 0;
  for (int death = 0; death < 60; ++death) {
    f.m->gameObject().setActive(true);
    // A different x for each death proves that the pickup was moved to this one and not left from
    // an earlier drop.
    f.m->transform().setPosition({float(death), 0, 0});
    // A pickup that is still active would suppress the next draw, so it is put away before each
    // death.
    pickup->setActive(false);
    f.h.logSince();
    f.m->onCollision(shot);
    std::vector<std::string> draws;
    for (auto& line : f.h.logSince())
      if (line.rfind("no", 0) == 0 && line != "No points") draws.push_back(line);
    if (rules.logsDraw) {
      ASSERT_EQ(draws.size(), 1u);
      // Of the three outcomes only 2 drops the pickup.
      EXPECT_EQ(pickup->activeSelf(), draws[0] == "no2");
      EXPECT_TRUE(draws[0] == "no0" || draws[0] == "no1" || draws[0] == "no2");
    } else {
      EXPECT_TRUE(draws.empty());
    }
    if (pickup->activeSelf()) {
      ++drops;
      EXPECT_EQ(pickup->transform().position(), ld::Vec3(float(death), 0, 0));
    }
  }
  // Wide limits allow for chance: an even draw of three would average 20 drops in 60 deaths.
  EXPECT_GT(drops, 5);
  EXPECT_LT(drops, 40);

  // A pickup already lying out, or its power running, stops the draw altogether.
  pickup->setActive(true);
  pickup->transform().setPosition({-5, -5, 0});
  f.m->gameObject().setActive(true);
  f.h.logSince();
  f.m->onCollision(shot);
  // The pickup stays at its old place, and the missing "no" lines show that the draw was skipped
  // and not merely lost.
  EXPECT_EQ(pickup->transform().position(), ld::Vec3(-5, -5, 0));
  for (auto& line : f.h.logSince()) EXPECT_NE(line.substr(0, 2), std::string("no"));

  Progress running;
  // Cuts the six letters of "Pickup" off the name: "PickupRed" becomes "Red", and the type
  // "RedPowerUp".
  running.PowerUpType = std::string(rules.pickup).replace(0, 6, "") + "PowerUp";
  Progress* saved = Progress::instance;
  // The global points at a local object here, so it must be restored before that object goes out
  // of scope.
  Progress::instance = &running;
  pickup->setActive(false);
  // If one death in three still dropped, twenty deaths without a drop would have a chance of only
  // about 0.0003.
  for (int death = 0; death < 20; ++death) {
    f.m->gameObject().setActive(true);
    f.m->onCollision(shot);
  }
  Progress::instance = saved;
  EXPECT_FALSE(pickup->activeSelf()) << "no drop of the power that is running";
}

TYPED_TEST(MeteoroidRules, DeathWithTooFewChargePointsPlacesWhatThereIs) {
  OneMeteoroid<TypeParam> f(2);
  f.h.logSince();
  f.m->onCollision(f.Other("Projectile"));
  EXPECT_EQ(f.ActiveChargePoints(), 2);
  auto lines = f.h.logSince();
  // A death wants four points and gets two; the single line shows that it gives up at the first
  // miss and does not report the fourth as well.
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "No points"), 1);
}

TYPED_TEST(MeteoroidRules, StateCarriesOverIntoTheNextLifeAndTheLeashUsesTheOldDistance) {
  OneMeteoroid<TypeParam> f;
  if constexpr (requires { f.m->Fracc; }) f.m->Fracc = 5;
  // 30 exceeds the leash of 25 that the fixture sets; set-up does not clear it, which the physics
  // step below relies on.
  f.m->distancebtwbody = 30;  // beyond MaxDistanceRange
  if constexpr (requires { f.m->canshoot; }) f.m->canshoot = false;
  if constexpr (requires { f.m->sr; }) f.m->sr->color = fixture::kReload;
  f.m->gameObject().setActive(false);
  f.m->gameObject().setActive(true);
  if constexpr (requires { f.m->Fracc; }) {
    EXPECT_FLOAT_EQ(f.m->Fracc, 5);
  }
  if constexpr (requires { f.m->canshoot; }) {
    EXPECT_FALSE(f.m->canshoot);
  }
  if constexpr (requires { f.m->sr; }) {
    EXPECT_EQ(f.m->sr->color, fixture::kReload);
  }
  if constexpr (requires { f.m->timeLeft; }) {
    // The countdown is what set-up does renew, unlike the ramp, the firing latch and the tint
    // above.
    EXPECT_FLOAT_EQ(f.m->timeLeft, f.m->shootDelay);
  }

  int made = f.h.scene().objectsCreatedSinceStart();
  f.h.soundsSince();
  // Called by hand with no frame in between, because a frame would measure the real distance again
  // and the leash would not trigger.
  f.m->onPhysicsStep();  // a step before the next frame still sees the distance of the last life
  EXPECT_FALSE(f.m->gameObject().activeSelf());
  // Leaving through the leash is a quiet removal: no sound, no charge points and no effects,
  // unlike a death by contact.
  EXPECT_TRUE(f.h.soundsSince().empty());
  EXPECT_EQ(f.ActiveChargePoints(), 0);
  EXPECT_EQ(f.h.scene().objectsCreatedSinceStart(), made);
}

}  // namespace
