// Charge points and shooting stars: scatter, homing, collection, the refills and their limits,
// the drops of the spawner and the catcher below the arena.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "energy/ChargerPoints.h"
#include "energy/ShootingStarSpawner.h"
#include "energy/shootingstar.h"
#include "glow_fixture.h"
#include "meteoroids/ObjectPooler.h"

namespace {

int Count(const std::vector<std::string>& v, const std::string& s) {
  return static_cast<int>(std::count(v.begin(), v.end(), s));
}

/// Adds an inactive charge point "Point" at `at` (trigger collider, weightless dynamic body).
ChargerPoints& AddPoint(ld::Scene& s, ld::Vec3 at) {
  auto& o = s.createObject("Point");
  o.transform().setPosition(at);
  auto& body = o.addComponent<ld::Rigidbody2D>();
  body.gravityScale = 0;
  o.addComponent<ld::CircleCollider2D>().setTrigger(true);
  auto& point = o.addComponent<ChargerPoints>();
  // Left inactive so that the scatter, which happens on activation, runs only when a test switches
  // the point on.
  o.setActive(false);
  return point;
}

/// Adds an inactive shooting star "Star" with a trail and both effects.
shootingstar& AddShootingStar(ld::Scene& s, const char* name = "Star") {
  auto& burst = s.createTemplate(std::string(name) + "Burst");
  burst.addComponent<ld::AutoRemove>();
  auto& ripple = s.createTemplate(std::string(name) + "Ripple");
  ripple.addComponent<ld::AutoRemove>();
  auto& o = s.createObject(name);
  o.tag = "shootingstar";
  o.addComponent<ld::TrailRenderer>();
  auto& star = o.addComponent<shootingstar>();
  star.destroyeffect = &burst;
  star.rippleeff = &ripple;
  // Switched off last, once its parts and effects are in place, so that a test's activation finds
  // a complete star.
  o.setActive(false);
  return star;
}

TEST(ChargePoints, ActivationScattersOverAHalfUnitSquareUpAndRight) {
  glow::Fixture f([](ld::Scene& s) { AddPoint(s, {2, 3, 4}); });
  f.h.rt().setTimeScale(0);
  ld::GameObject* point = f.h.object("Point");
  float minX = 9, maxX = -9;
  for (int i = 0; i < 40; ++i) {
    point->setActive(false);
    // The scatter is added to the current position, so the point is put back each round; otherwise
    // the offsets would add up and leave the square.
    point->transform().setPosition({2, 3, 4});
    point->setActive(true);
    const ld::Vec3 at = point->transform().position();
    EXPECT_TRUE(at.x >= 2 && at.x <= 2.5f && at.y >= 3 && at.y <= 3.5f) << at.x << ", " << at.y;
    // Activation also moves the point from z = 4 into the plane of play.
    EXPECT_EQ(at.z, 0);
    minX = std::min(minX, at.x);
    maxX = std::max(maxX, at.x);
  }
  // A fixed offset would give a spread of 0; forty random ones over half a unit reach well beyond
  // 0.2.
  EXPECT_GT(maxX - minX, 0.2f) << "the scatter is random";
  EXPECT_EQ(point->getComponent<ChargerPoints>()->helper, f.helper);
}

TEST(ChargePoints, HomeOnlyFromUnderTwoUnitsAndStopOnTheStar) {
  struct Row {
    float distance;
    float expectedX;
  };
  // How far a homing point travels in one frame: 5 units per second over 1/60 s, about 0.083.
  const float step = 5.0f / 60.0f;
  // The limit of 2 is itself outside the homing range. From 0.05 a full step of 0.083 would
  // overshoot to -0.033, so the point has to stop at the star.
  const Row rows[] = {{2.0f, 2.0f}, {2.5f, 2.5f}, {1.99f, 1.99f - step}, {0.05f, 0}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.distance);
    glow::Fixture f([](ld::Scene& s) { AddPoint(s, {0, 0, 0}); });
    ld::GameObject* point = f.h.object("Point");
    point->setActive(true);
    // The star object in this scene has no controller to publish a position, and the static value
    // outlives each test, so it is set by hand.
    PlayerController::position = {0, 0};
    // Placed after activation, which would otherwise scatter it. The z of 2 shows that distance is
    // measured in the plane: with z included, 1.99 would become about 2.82 and the point would not
    // home.
    point->transform().setPosition({r.distance, 0, 2});
    f.h.frames(1);
    EXPECT_NEAR(point->transform().position().x, r.expectedX, 1e-4);
    // Only a point that homes is brought to z = 0; one out of range is not touched at all.
    EXPECT_EQ(point->transform().position().z, r.distance < 2 ? 0 : 2);
    EXPECT_NEAR(point->getComponent<ChargerPoints>()->distancebtwbody, r.distance, 1e-4);
  }
}

TEST(ChargePoints, CollectedByStarOrShieldUnlessInvisible) {
  struct Row {
    const char* tag;
    bool ghost;
    bool collected;
  };
  // Invisibility blocks the shield as well as the star, and a refused point stays active, so it
  // can still be collected later.
  const Row rows[] = {{"Player", false, true},    {"Deflector", false, true}, {"Player", true, false},
                      {"Deflector", true, false}, {"Enemy", false, false},    {"shootingstar", false, false}};
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << r.tag << " ghost=" << r.ghost);
    glow::Fixture f([&](ld::Scene& s) {
      AddPoint(s, {5, 5, 0});
      s.createObject("Other").tag = r.tag;
    });
    f.h.object("Point")->setActive(true);
    f.helper->isghostmode = r.ghost;
    f.p->Charge = 10;
    f.h.soundsSince();
    f.h.get<ChargerPoints>("Point")->onTrigger(*f.h.object("Other"));
    EXPECT_EQ(f.h.object("Point")->activeSelf(), !r.collected);
    EXPECT_EQ(Count(f.h.soundsSince(), "points"), r.collected ? 1 : 0);
    // No frame runs between setting the glow and this check, so no drain blurs the gain of exactly
    // 1.
    EXPECT_FLOAT_EQ(f.p->Charge, r.collected ? 11 : 10);
  }
}

// A refill is added only if the result stays below the maximum, 20 for the glow and 7 for the
// power time; otherwise it is dropped whole, not cut to fit. A point adds 1 to both: 18.9 becomes
// 19.9, but 19 stays 19. A shooting star adds 3 and 2: 16.9 becomes 19.9 and 4.9 becomes 6.9, but
// 17 and 5 stay.
TEST(Refills, PointsAndShootingStarsStopShortOfTheMaximum) {
  struct Row {
    bool shootingStar;
    float charge, chargeAfter, power, powerAfter;
  };
  const Row rows[] = {
      {false, 18.9f, 19.9f, 5.9f, 6.9f},
      {false, 19, 19, 6, 6},  // within 1: consumed, nothing added
      {false, 19.5f, 19.5f, 6.5f, 6.5f},
      {true, 16.9f, 19.9f, 4.9f, 6.9f},
      {true, 17, 17, 5, 5},  // within 3 (glow) and 2 (power time)
      {true, 0.5f, 3.5f, 0, 2},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << (r.shootingStar ? "star " : "point ") << r.charge);
    glow::Fixture f([](ld::Scene& s) {
      AddPoint(s, {5, 5, 0});
      AddShootingStar(s);
      s.createObject("Star2").tag = "Player";
    });
    f.p->Charge = r.charge;
    f.p->PowerUPCharge = r.power;
    f.h.soundsSince();
    // Any object with the "Player" tag can collect; it need not be the star object itself.
    ld::GameObject& catcher = *f.h.object("Star2");
    if (r.shootingStar) {
      f.h.object("Star")->setActive(true);
      f.h.get<shootingstar>("Star")->onTrigger(catcher);
    } else {
      f.h.object("Point")->setActive(true);
      f.h.get<ChargerPoints>("Point")->onTrigger(catcher);
    }
    EXPECT_FLOAT_EQ(f.p->Charge, r.chargeAfter);
    EXPECT_FLOAT_EQ(f.p->PowerUPCharge, r.powerAfter);
    EXPECT_EQ(f.h.soundsSince().size(), 1u) << "the sound plays even when nothing is added";
  }
}

TEST(ShootingStars, CatchByStarShieldOrInvisibleStarAndReturnAtTheCatcher) {
  // Caught and gone differ for "shootingstarTrigger", the catcher below the arena: it takes the
  // star out of play without effects, sound or glow.
  struct Row {
    const char* tag;
    bool ghost;
    bool caught;
    bool gone;
  };
  const Row rows[] = {
      {"Player", false, true, true},    {"Player", true, true, true},  // invisibility does not stop a catch
      {"Deflector", false, true, true}, {"shootingstarTrigger", false, false, true},
      {"Border", false, false, false},  {"Enemy", false, false, false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.tag);
    glow::Fixture f([&](ld::Scene& s) {
      AddShootingStar(s);
      s.createObject("Other").tag = r.tag;
    });
    f.helper->isghostmode = r.ghost;
    ld::GameObject* star = f.h.object("Star");
    star->setActive(true);
    star->transform().setPosition({3, -2, 0});
    f.p->Charge = 10;
    f.h.soundsSince();
    const int created = f.h.scene().objectsCreatedSinceStart();
    // Counted from here because activation may have cleared the trail already.
    const int clears = f.h.get<ld::TrailRenderer>("Star")->clears;
    f.h.get<shootingstar>("Star")->onTrigger(*f.h.object("Other"));
    EXPECT_EQ(star->activeSelf(), !r.gone);
    // The trail is cleared on either way out. A reused star would otherwise draw a streak from its
    // old place to its new one.
    EXPECT_EQ(f.h.get<ld::TrailRenderer>("Star")->clears - clears, r.gone ? 1 : 0) << "trail cleared";
    EXPECT_EQ(f.h.scene().objectsCreatedSinceStart() - created, r.caught ? 2 : 0) << "burst and ripple";
    EXPECT_EQ(Count(f.h.soundsSince(), "Startrecharge"), r.caught ? 1 : 0);
    // A catch adds 3, and 10 is far enough from the maximum for the refill to be accepted.
    EXPECT_FLOAT_EQ(f.p->Charge, r.caught ? 13 : 10);
  }
}

/// The spawner with a pool of `stars` shooting stars (they do not fall here).
struct Spawner {
  glow::Fixture f;
  ShootingStarSpawner* spawner = nullptr;
  explicit Spawner(int stars)
      : f([stars](ld::Scene& s) {
          auto& pool = s.createObject("Pool").addComponent<ObjectPooler>();
          pool.sizeshootingstar = stars;
          auto& tmpl = s.createTemplate("FallingStar");
          tmpl.tag = "shootingstar";
          tmpl.addComponent<shootingstar>();
          // The pool treats inactive stars as free, so its copies must not start out active.
          tmpl.setActive(false);
          pool.shootingstar = &tmpl;
          s.createObject("Spawner").addComponent<ShootingStarSpawner>().dealysecStarspawn = 1.5f;
        }) {
    spawner = f.h.get<ShootingStarSpawner>("Spawner");
    // The maximum is raised along with the glow because a glow above the maximum is handled
    // differently.
    f.p->MaxCharge = f.p->Charge = 1000;  // the glow must outlast the test
  }
  /// Game times of the drops during `seconds`.
  std::vector<float> drops(float seconds) {
    std::vector<float> at;
    // Log lines from before the call are dropped, so only drops within the given time are counted.
    f.h.logSince();
    for (int i = 0; i < int(seconds * 60); ++i) {
      // Frames run one at a time so that each drop, recognised by its log line, gets the time of
      // its own frame.
      f.h.frames(1);
      for (const auto& line : f.h.logSince())
        if (line == "starr!!") at.push_back(f.h.rt().time());
    }
    return at;
  }
};

TEST(ShootingStars, NoDropsUntilSwitchedOn) {
  Spawner s(2);
  EXPECT_EQ(ShootingStarSpawner::instance, s.spawner);
  EXPECT_FALSE(s.spawner->canSpawn);
  // Ten seconds cover several pauses of 1.5 s, so a spawner that ignored the switch would have
  // dropped by now.
  EXPECT_TRUE(s.drops(10).empty());
}

TEST(ShootingStars, OneDropPerPauseAtARandomColumnHigh) {
  // Twenty stars are more than the six drops need, so an empty pool cannot stretch a gap.
  Spawner s(20);
  s.spawner->canSpawn = true;
  // The first drop comes at once and five more follow at 5 * 1.5 = 7.5 s, so 7.6 s holds six; a
  // seventh would need about 9 s.
  const auto at = s.drops(7.6f);
  ASSERT_EQ(at.size(), 6u);
  for (std::size_t i = 1; i < at.size(); ++i) {
    EXPECT_GE(at[i] - at[i - 1], 1.5f - 1e-4f);
    EXPECT_LE(at[i] - at[i - 1], 1.5f + 1.0f / 60 + 1e-4f);
  }
  for (ld::GameObject* star : ObjectPooler::Instance->PooledshootingstarObjects) {
    // Stars still waiting in the pool have not been placed, so their positions mean nothing here.
    if (!star->activeSelf()) continue;
    const ld::Vec3 p = star->transform().position();
    EXPECT_EQ(p.y, 15);
    // Columns are whole numbers from -9 to 8, both included, which makes 18 possible places.
    EXPECT_EQ(p.x, std::round(p.x));
    EXPECT_TRUE(p.x >= -9 && p.x <= 8) << p.x;
  }
}

TEST(ShootingStars, AnEmptyPoolLogsAndTriesAgainEveryFrame) {
  Spawner s(1);
  s.spawner->canSpawn = true;
  // The only star drops at the start. The pause is over at about 1.5 s, and from then on each
  // attempt finds the pool empty.
  EXPECT_EQ(s.drops(1.6f).size(), 1u) << "the pool ran dry after the first drop";
  // Clears the failed attempts already logged at the end of that wait, so the count below covers
  // ten frames exactly.
  s.f.h.logSince();
  s.f.h.frames(10);
  const auto lines = s.f.h.logSince();
  EXPECT_EQ(Count(lines, "No star"), 10) << "one attempt per frame while none is free";
  // A failed attempt leaves the spawner ready instead of starting a new pause, which is why it
  // tries again on the next frame.
  EXPECT_TRUE(s.spawner->canspawninit);

  // Deactivating a star is all it takes to give it back to the pool.
  ObjectPooler::Instance->PooledshootingstarObjects[0]->setActive(false);
  EXPECT_EQ(s.drops(1.0f / 60).size(), 1u) << "a star given back drops on the next frame";
}

}  // namespace
