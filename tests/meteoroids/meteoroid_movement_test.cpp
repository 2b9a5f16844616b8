// Movement bands, keeping apart, the line-of-fire ray, and the colour-specific steps.
#include <gtest/gtest.h>

#include "core/PlayerController.h"
#include "fixture.h"
#include "meteoroids/CyanEnemy.h"
#include "meteoroids/EnemyRed.h"
#include "meteoroids/OrangeEnemy.h"
#include "meteoroids/PurpleEnemy.h"
#include "meteoroids/YellowEnemy.h"
#include "platform/physics_internal.h"

namespace {

// Drives single meteoroids through their movement, aiming and firing steps and compares the
// results with numbers worked out by hand. Frozen loads a scene, stops physics with time scale 0
// and lets frames run, so a move or turn stays a pending request that the tests read through
// PhysicsAccess. Band and keeping-apart tests call EnemyMovement or MoveRegular directly, while
// line-of-fire and cadence tests advance frames and watch timeLeft, canshoot and the tint. The
// star's position and the Helper are shared global state, so each test sets them through its own
// Frozen.
constexpr float kStep = 0.02f;

/// A frozen scene (time scale 0: frames run, physics does not) with meteoroids placed by the test.
struct Frozen {
  Harness h;
  explicit Frozen(const std::function<void(ld::Scene&)>& more, ld::Vec2 star = {0, 6}) {
    PlayerController::position = star;
    EXPECT_TRUE(h.loadFixture([&](ld::Scene& s) {
      fixture::AddSharedState(s);
      fixture::AddKeepers(s, 8);
      more(s);
    }));
    // Time stops before the first frame, so meteoroids are still exactly where the test put them.
    // That frame already counts: a timer that is running has lost one step when the constructor
    // returns.
    h.rt().setTimeScale(0);
    h.frames(1);
  }
  template <class M>
  M& get(const char* name) {
    return *h.get<M>(name);
  }
};

/// Runs one band step at distance d, facing up, and returns the requested move along the facing
/// (0 when no move was requested).
template <class M>
float BandStep(M& m, float d) {
  m.distancebtwbody = d;
  m.direction = {0, 1};
  // Clears a request left by an earlier call, so a band that asks for nothing reads as 0 and not
  // as the old move.
  ld::PhysicsAccess::dropPendingMove(*m.rgbdy);
  m.EnemyMovement();
  const ld::Vec2* to = ld::PhysicsAccess::pendingMove(*m.rgbdy);
  return to ? to->y - m.rgbdy->position().y : 0.0f;
}

TEST(MeteoroidBands, RampedBandsWithTheirExactEdges) {
  Frozen f([](ld::Scene& s) { fixture::AddMeteoroid<EnemyRed>(s, "R", {0, 0}); });
  auto& m = f.get<EnemyRed>("R");
  struct Row {
    float d;
    float move;
    float fracc, revacc;
  };
  // Both ramps start each row at 1 and grow by 8 * 0.02 = 0.16 per step, so the approach at
  // distance 6 moves 1.16 * 0.02 = 0.0232. Distances 4 and 2.5 pin which side each edge belongs
  // to: 4 already holds and zeroes both ramps, 2.5 leaves them untouched.
  const Row rows[] = {
      {6, 1.16f * kStep, 1.16f, 1},   // approach: ramp grows, clamped value used
      {4, 0, 0, 0},                   // exactly StoppingDistance holds and resets
      {3, 0, 0, 0},                   // hold
      {2.5f, 0, 1, 1},                // exactly RetreatDistance: nothing at all
      {1, -1.16f * kStep, 1, 1.16f},  // retreat: only Revacc grows
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.d);
    // The ramps persist between steps, so without this reset a row would start from the values the
    // previous row left.
    m.Fracc = 1;
    m.Revacc = 1;
    EXPECT_NEAR(BandStep(m, r.d), r.move, 1e-5);
    EXPECT_NEAR(m.Fracc, r.fracc, 1e-5);
    EXPECT_NEAR(m.Revacc, r.revacc, 1e-5);
  }
  // Far above the limit: the ramp goes on to 50.16, yet the move is only 3 * 0.02 = 0.06.
  m.Fracc = 50;
  EXPECT_NEAR(BandStep(m, 6), 3 * kStep, 1e-5) << "speed is clamped to moveSpeed";
  EXPECT_FLOAT_EQ(m.Fracc, 50 + 8 * kStep) << "the ramp itself is not clamped";
}

TEST(MeteoroidBands, CyanMovesAtFullSpeedAndYellowNeverStops) {
  Frozen f([](ld::Scene& s) {
    fixture::AddMeteoroid<CyanEnemy>(s, "C", {0, 0});
    fixture::AddMeteoroid<YellowEnemy>(s, "Y", {5, 0}, "EnemyYellow");
  });
  auto& cyan = f.get<CyanEnemy>("C");
  // Cyan has the same edges as red but no ramp: its very first step already covers 3 * 0.02 = 0.06
  // in either direction.
  const std::pair<float, float> cyanRows[] = {{6, 3 * kStep}, {4, 0}, {3, 0}, {2.5f, 0}, {1, -3 * kStep}};
  for (auto [d, move] : cyanRows) EXPECT_NEAR(BandStep(cyan, d), move, 1e-5) << d;

  auto& yellow = f.get<YellowEnemy>("Y");
  yellow.Fracc = 0;
  // These distances would approach, hold, do nothing and retreat for red; yellow moves forward at
  // each of them.
  for (float d : {6.0f, 4.0f, 2.5f, 0.5f}) EXPECT_GT(BandStep(yellow, d), 0) << d;
  // The ramp grew in all four steps by 12 * 0.02 = 0.24, giving 0.96, so no distance resets it.
  EXPECT_NEAR(yellow.Fracc, 4 * 12 * kStep, 1e-5);
  yellow.Fracc = 0.1f;
  // The step uses the ramp after it has grown: 0.1 + 0.24 = 0.34, times 0.02 gives a move of
  // 0.0068.
  EXPECT_NEAR(BandStep(yellow, 1), (0.1f + 12 * kStep) * kStep, 1e-6);
}

TEST(MeteoroidBands, FacingTurnsTheShorterWayWithoutJumping) {
  Frozen f([](ld::Scene& s) { fixture::AddMeteoroid<EnemyRed>(s, "R", {0, 0}); });
  auto& m = f.get<EnemyRed>("R");
  m.transform().setRotation(350);
  // Distance 3 lies in the hold band, which shows that the turn is requested even when no move is.
  m.distancebtwbody = 3;
  m.direction = ld::UpFromRotation(10);  // the star 20 degrees to the left
  m.EnemyMovement();
  const float* turn = ld::PhysicsAccess::pendingRotation(*m.rgbdy);
  ASSERT_TRUE(turn);
  // The target is 370 and not the equal angle 10, because going from 350 to 10 would swing 340
  // degrees back instead of 20 forward.
  EXPECT_NEAR(*turn, 370, 1e-3);
}

TEST(MeteoroidKeepingApart, CloseNeighboursReplaceTheBandMove) {
  Frozen f(
      [](ld::Scene& s) {
        fixture::AddMeteoroid<EnemyRed>(s, "A", {0, 0});
        fixture::AddMeteoroid<EnemyRed>(s, "B", {1, 0});
        fixture::AddMeteoroid<EnemyRed>(s, "C", {0, -1});
        fixture::AddMeteoroid<EnemyRed>(s, "Far", {0, 5});
      },
      {0, 20});  // the star out of firing range: nobody aims or slides
  auto& a = f.get<EnemyRed>("A");
  auto* helper = Helper::instance;
  // The neighbour list is filled by hand and includes A itself, which must add nothing to the sum.
  // B and C are 1 away, inside the repelRange of 1.5; Far is 5 away.
  helper->Enemies = {f.h.object("A"), f.h.object("B"), f.h.object("C"), f.h.object("Far")};
  BandStep(a, 6);  // an approach move is requested first
  a.MoveRegular();
  ASSERT_TRUE(ld::PhysicsAccess::pendingMove(*a.rgbdy));
  // Away from B is (-1, 0) and away from C is (0, 1), so the sum is (-1, 1). A sits at the origin,
  // so the pending target equals the offset itself.
  const float k = kStep * a.repelAmount;
  EXPECT_NEAR(ld::PhysicsAccess::pendingMove(*a.rgbdy)->x, -1 * k, 1e-5);
  EXPECT_NEAR(ld::PhysicsAccess::pendingMove(*a.rgbdy)->y, 1 * k, 1e-5)
      << "the sum over both close neighbours";

  helper->Enemies = {f.h.object("A"), f.h.object("Far")};
  // BandStep first drops the repel request from above, so what is compared below can only come
  // from this approach.
  float approach = BandStep(a, 6);
  a.MoveRegular();
  EXPECT_NEAR(ld::PhysicsAccess::pendingMove(*a.rgbdy)->y, approach, 1e-6)
      << "no neighbour in range keeps the band move";
}

TEST(MeteoroidLineOfFire, BlockedSlidesAndResumesOnlyAfterMeetingSomethingElse) {
  Frozen f([](ld::Scene& s) {
    fixture::AddMeteoroid<EnemyRed>(s, "A", {0, 0});
    fixture::AddMeteoroid<EnemyRed>(s, "Blocker", {0, 3});
    auto& wall = s.createObject("Wall");
    wall.tag = "Border";
    wall.transform().setPosition({0, 4, 0});
    wall.addComponent<ld::Rigidbody2D>().bodyType = "static";
    wall.addComponent<ld::BoxCollider2D>().size = {4, 0.2f};
    // The wall starts inactive so that only Blocker can meet A's ray. It reaches from x = -2 to 2
    // and therefore still lies ahead of A after the slide.
    wall.setActive(false);
  });
  auto& a = f.get<EnemyRed>("A");
  // Read after the constructor's frame, so the checks below measure only the frames run here.
  const float before = a.timeLeft;
  const float x0 = a.transform().position().x;
  f.h.frames(5);
  EXPECT_FALSE(a.canshoot);
  EXPECT_FLOAT_EQ(a.timeLeft, before);
  EXPECT_NEAR(a.transform().position().x - x0, 5 * 3 * kStep, 1e-4) << "slides right, 3 x step per frame";

  f.h.object("Blocker")->setActive(false);
  f.h.frames(5);
  // canshoot is a latch: a ray that meets nothing leaves it as it was, so the block outlasts the
  // blocker.
  EXPECT_FLOAT_EQ(a.timeLeft, before) << "a clear ray alone does not resume counting";

  f.h.object("Wall")->setActive(true);
  // Hitting an object that does not block sets canshoot again, and the countdown resumes in that
  // same frame.
  f.h.frames(1);
  EXPECT_TRUE(a.canshoot);
  EXPECT_NEAR(a.timeLeft, before - kStep, 1e-5);
  f.h.object("Wall")->setActive(false);
  f.h.frames(1);
  EXPECT_NEAR(a.timeLeft, before - 2 * kStep, 1e-5) << "and then goes on while the ray meets nothing";
}

TEST(MeteoroidLineOfFire, YellowDoesNotBlockAndCyanCastsNoRay) {
  Frozen f(
      [](ld::Scene& s) {
        fixture::AddMeteoroid<EnemyRed>(s, "A", {0, 0});
        fixture::AddMeteoroid<CyanEnemy>(s, "C", {6, 0});
        fixture::AddMeteoroid<YellowEnemy>(s, "Y", {0, 3}, "EnemyYellow");
        fixture::AddMeteoroid<EnemyRed>(s, "InFrontOfCyan", {6, 3});
      },
      {3, 6});
  auto& a = f.get<EnemyRed>("A");
  auto& c = f.get<CyanEnemy>("C");
  // The star at (3, 6) is about 6.7 from both shooters, inside their range of 8, so range cannot
  // be what stops either timer.
  const float ta = a.timeLeft, tc = c.timeLeft;
  f.h.frames(3);
  EXPECT_NEAR(a.timeLeft, ta - 3 * kStep, 1e-5);
  EXPECT_TRUE(a.canshoot);
  EXPECT_NEAR(c.timeLeft, tc - 3 * kStep, 1e-5);
  EXPECT_FLOAT_EQ(c.transform().position().x, 6) << "cyan never slides";
}

TEST(MeteoroidLineOfFire, OutOfRangeFreezesTheCountdownAndSlowMotionStopsIt) {
  Frozen f([](ld::Scene& s) { fixture::AddMeteoroid<EnemyRed>(s, "A", {0, 0}); });
  auto& a = f.get<EnemyRed>("A");
  a.timeLeft = 0.5f;
  // 0.5 is below red's reload threshold of 1, so a tint step would recolour the skin at once.
  // Starting from the default colour makes a wrongly run step visible.
  a.skin->getComponent<ld::SpriteRenderer>()->color = fixture::kDefault;
  PlayerController::position = {0, 9};  // beyond MaxProjectileRange
  f.h.frames(5);
  EXPECT_FLOAT_EQ(a.timeLeft, 0.5f);
  EXPECT_EQ(a.sr->color, fixture::kDefault);
  PlayerController::position = {0, 6};
  Helper::instance->IsSlowMode = true;
  f.h.frames(5);
  EXPECT_FLOAT_EQ(a.timeLeft, 0.5f);
  EXPECT_EQ(a.sr->color, fixture::kDefault) << "slow motion leaves the tint alone";
  Helper::instance->IsSlowMode = false;
  f.h.frames(1);
  // Back in range and at normal speed, the count goes on from the frozen 0.5 and is not restarted.
  EXPECT_NEAR(a.timeLeft, 0.48f, 1e-5);
}

TEST(MeteoroidCadence, RedFiresEvery200FramesAndReloadsForTheLast50) {
  Frozen f([](ld::Scene& s) { fixture::AddMeteoroid<EnemyRed>(s, "A", {0, 0}); });
  auto& a = f.get<EnemyRed>("A");
  f.h.soundsSince();
  std::vector<int> shots;
  int tinted = 0;
  // A delay of 4 is 200 frames of 0.02, so 460 frames hold the shots near 200 and 400 but not a
  // third near 600.
  for (int frame = 1; frame <= 460; ++frame) {
    f.h.frames(1);
    for (auto& s : f.h.soundsSince())
      if (s == "shoot") shots.push_back(frame);
    // Counts only between the two shots, which covers one full cycle; the last 1 of 4 at 0.02 per
    // frame makes 50 tinted frames.
    if (shots.size() == 1 && a.sr->color == fixture::kReload) ++tinted;
  }
  ASSERT_EQ(shots.size(), 2u);
  EXPECT_NEAR(shots[1] - shots[0], 200, 1);
  EXPECT_NEAR(tinted, 50, 1);
}

TEST(MeteoroidCadence, ZeroDelayNeverFiresAndAnEmptyPoolStillRestarts) {
  Frozen f(
      [](ld::Scene& s) {
        auto& o = fixture::AddMeteoroid<OrangeEnemy>(s, "NoDelay", {0, 0});
        o.shootDelay = 0;
        fixture::AddMeteoroid<EnemyRed>(s, "A", {4, 0});
      },
      {2, 6});
  EXPECT_EQ(OrangeEnemy{}.shootDelay, 0) << "orange has no default delay";
  ProjectilePooler::Instance->pools.clear();  // every shot now finds no projectile
  auto& a = f.get<EnemyRed>("A");
  // The first frame leaves 0.01 and the second goes below zero, so exactly one shot falls due in
  // the two frames.
  a.timeLeft = 0.03f;
  f.h.logSince();
  f.h.frames(2);
  EXPECT_FLOAT_EQ(f.get<OrangeEnemy>("NoDelay").timeLeft, 0);
  auto lines = f.h.logSince();
  // One line comes from red's failed shot; a second would mean that the meteoroid with zero delay
  // had tried to fire as well.
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "null projectile"), 1);
  EXPECT_FLOAT_EQ(a.timeLeft, a.shootDelay);
}

TEST(PurpleMeteoroid, IntangibleWhileReloadingButAShootingStarStillKillsIt) {
  Frozen f([](ld::Scene& s) { fixture::AddMeteoroid<PurpleEnemy>(s, "P", {0, 0}); });
  auto& p = f.get<PurpleEnemy>("P");
  // One frame brings this to 1.99, just past purple's reload threshold of 2.
  p.timeLeft = 2.01f;
  f.h.frames(1);
  auto* collider = p.gameObject().getComponent<ld::Collider2D>();
  EXPECT_TRUE(collider->isTrigger());
  EXPECT_FLOAT_EQ(p.color.a, 0.5f);

  p.gameObject().setActive(false);
  p.gameObject().setActive(true);
  EXPECT_TRUE(collider->isTrigger()) << "the phase survives a trip to the pool";
  EXPECT_FLOAT_EQ(p.color.a, 0.5f) << "and set-up captures the translucent colour";

  auto& shot = f.h.scene().createObject("Shot");
  shot.tag = "Projectile";
  // While reloading, contacts arrive as triggers, and a projectile passes through without effect.
  p.onTrigger(shot);
  EXPECT_TRUE(p.gameObject().activeSelf());
  auto& star = f.h.scene().createObject("Star");
  star.tag = "shootingstar";
  p.onTrigger(star);
  EXPECT_FALSE(p.gameObject().activeSelf());
  EXPECT_FALSE(star.activeSelf());
}

TEST(PurpleMeteoroid, LookAheadSidestepsAndSuspendsTheCountdown) {
  Frozen f(
      [](ld::Scene& s) {
        fixture::AddMeteoroid<PurpleEnemy>(s, "P", {2, 0});
        fixture::AddMeteoroid<EnemyRed>(s, "Ahead", {3, 0});
        fixture::AddMeteoroid<EnemyRed>(s, "Behind", {1, 0});
      },
      {2, 6});
  auto& p = f.get<PurpleEnemy>("P");
  auto* helper = Helper::instance;
  const float k = kStep * p.repelAmount;

  helper->Enemies = {f.h.object("P"), f.h.object("Ahead")};
  // The request must come from MoveRegular alone, because the sum below starts from the position x
  // = 2.
  ld::PhysicsAccess::dropPendingMove(*p.rgbdy);
  p.MoveRegular();
  EXPECT_TRUE(p.Isahead) << "toward (1, 0) . position (2, 0) = 2";
  // Repel is (2 - 3) * k = -k, and the right axis (1, 0) adds its x part once more, so the target
  // is 2 - 2k.
  EXPECT_NEAR(ld::PhysicsAccess::pendingMove(*p.rgbdy)->x, 2 - k - k, 1e-5)
      << "repel, plus repel scaled by the right axis";

  helper->Enemies = {f.h.object("P"), f.h.object("Behind")};
  p.MoveRegular();
  // Toward Behind is (-1, 0), whose product with position (2, 0) is -2. The sign depends on the
  // world position, so purple must not stand at the origin here.
  EXPECT_FALSE(p.Isahead);

  helper->Enemies = {f.h.object("P"), f.h.object("Ahead")};
  p.MoveRegular();
  f.h.object("Ahead")->setActive(false);
  f.h.object("Behind")->setActive(false);
  p.gameObject().setActive(false);
  p.gameObject().setActive(true);
  // Read after reactivation, since set-up puts timeLeft back to the full delay; what follows shows
  // that Isahead alone keeps it there.
  const float t = p.timeLeft;
  f.h.frames(5);
  EXPECT_TRUE(p.Isahead) << "kept with no neighbour in range and across reuse";
  EXPECT_FLOAT_EQ(p.timeLeft, t);
}

}  // namespace
