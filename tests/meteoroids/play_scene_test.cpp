// The play scene's meteoroid data: both keepers fill their pools and the templates fit the rules.
#include <gtest/gtest.h>

#include "fixture.h"
#include "meteoroids/BlueEnemy.h"
#include "meteoroids/CyanEnemy.h"
#include "meteoroids/EnemyRed.h"
#include "meteoroids/OrangeEnemy.h"
#include "meteoroids/PurpleEnemy.h"
#include "meteoroids/YellowEnemy.h"

namespace {

// Loads the real play scene and checks its data against what the code relies on. Two frames let
// both keepers fill their pools, which are then asked for meteoroids, shots and a charge point;
// the second test measures the colliders of the meteoroid templates.
TEST(PlayScene, KeepersFillPoolsLargeEnoughForTheLevelSchedule) {
  Harness h;
  ASSERT_TRUE(h.loadScene("play"));
  h.frames(2);
  ASSERT_NE(ObjectPooler::Instance, nullptr);
  ASSERT_NE(ProjectilePooler::Instance, nullptr);
  const std::pair<const char*, int> needed[] = {{"Red", 20}, {"Blue", 15},  {"Yellow", 6},
                                                {"Cyan", 5}, {"Orange", 5}, {"Purple", 4}};
  for (auto [tag, n] : needed) {
    SCOPED_TRACE(tag);
    // Indexes start at 0, so asking for n - 1 succeeds only if the pool holds at least n: index 19
    // for twenty reds.
    ld::GameObject* last = ObjectPooler::Instance->SendEnemy(tag, n - 1);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->tag, std::string(tag) == "Yellow" ? "EnemyYellow" : "Enemy");
  }
  for (const char* tag : {"Red", "Blue", "Orange", "Purple", "Cyan", "PlayerCyanProjectiles"}) {
    ld::GameObject* shot = ProjectilePooler::Instance->SpawnObjects(tag);
    ASSERT_NE(shot, nullptr) << tag;
    EXPECT_EQ(shot->tag, "Projectile");
  }
  EXPECT_NE(ObjectPooler::Instance->SpawnPoints(), nullptr);
}

/// The ray starts one unit ahead of the centre: no meteoroid's own collider may reach it.
TEST(PlayScene, MeteoroidCollidersStayClearOfTheirOwnRay) {
  Harness h;
  ASSERT_TRUE(h.loadScene("play"));
  for (const char* name : {"RedMeteoroid", "BlueMeteoroid", "OrangeMeteoroid", "PurpleMeteoroid",
                           "CyanMeteoroid", "YellowMeteoroid"}) {
    SCOPED_TRACE(name);
    ld::GameObject* t = h.object(std::string("templates/") + name);
    ASSERT_NE(t, nullptr);
    ASSERT_NE(t->getComponent<ld::Rigidbody2D>(), nullptr);
    if (auto* circle = t->getComponent<ld::CircleCollider2D>()) {
      // Radius plus offset length is the farthest the circle reaches from the centre: 0.6 with an
      // offset of 0.3 gives 0.9 and passes.
      EXPECT_LT(circle->radius + circle->offset.length(), 1);
    }
    if (auto* poly = t->getComponent<ld::PolygonCollider2D>()) {
      // A polygon's farthest point from the centre is one of its corners, so checking the corners
      // covers the whole outline.
      for (ld::Vec2 p : poly->points) EXPECT_LT(p.length(), 1);
    }
  }
}

}  // namespace
