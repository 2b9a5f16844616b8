// The pool keepers: start-up, lookup with growth, positional lookup, charge points, stars.
#include <gtest/gtest.h>

#include "fixture.h"

namespace {

// The tests load a scene with one ProjectilePooler and one ObjectPooler, run a frame so that both
// fill their lists, then ask for objects and compare the answers with those lists. A copy counts
// as free while it is inactive, so a test plays the part of the game by switching copies on and
// off. Load has to come before any use of the two pointers, which are null until then. The last
// test builds its own scene instead, because it must ask before a frame has run.
struct PoolFixture : ::testing::Test {
  Harness h;
  ProjectilePooler* projectiles = nullptr;
  ObjectPooler* objects = nullptr;

  /// Projectile pools as (tag, size, grows) and an ObjectPooler with stars and points.
  void Load(std::vector<std::tuple<std::string, int, bool>> pools, int stars = 0, int points = 0) {
    ASSERT_TRUE(h.loadFixture([&](ld::Scene& s) {
      auto& pp = s.createObject("ProjectilePooler").addComponent<ProjectilePooler>();
      int n = 0;
      for (auto& [tag, size, grows] : pools) {
        ProjectilePooler::ProjectilePool p;
        p.tag = tag;
        // The counter keeps template names apart (Shot0, Shot1) even when two pools share a tag.
        p.templateObject = &fixture::PlainTemplate(s, "Shot" + std::to_string(n++), "Projectile");
        p.size = size;
        p.WillGrow = grows;
        // The pool is stored by value in list order, so pools[0] in a test is the first entry it
        // passed to Load.
        pp.pools.push_back(p);
      }
      auto& op = s.createObject("ObjectPooler").addComponent<ObjectPooler>();
      op.sizeshootingstar = stars;
      op.shootingstar = &fixture::PlainTemplate(s, "Star", "shootingstar");
      op.sizeChargeParticles = points;
      op.chargePointTemplate = &fixture::PlainTemplate(s, "Point", "");
      // This pool of three is there in each Load, so enemy tests can pass an empty projectile
      // list.
      ObjectPooler::Pool red;
      red.tag = "Red";
      red.templateObject = &fixture::PlainTemplate(s, "RedRock", "Enemy");
      red.size = 3;
      op.pools.push_back(red);
    }));
    // Loading only registers the keepers; the copies are made during this frame.
    h.frames(1);
    projectiles = ProjectilePooler::Instance;
    objects = ObjectPooler::Instance;
    ASSERT_NE(projectiles, nullptr);
    ASSERT_NE(objects, nullptr);
  }
  void ActivateAll(std::vector<ld::GameObject*>& list) {
    for (auto* o : list) o->setActive(true);
  }
};

TEST_F(PoolFixture, CopiesAreMadeInactiveOnTheFirstFrame) {
  Load({{"Red", 3, false}}, 2, 4);
  EXPECT_EQ(projectiles->pools[0].PooledObjects.size(), 3u);
  EXPECT_EQ(objects->PooledChargeParticlesObjects.size(), 4u);
  EXPECT_EQ(objects->PooledshootingstarObjects.size(), 2u);
  EXPECT_EQ(objects->pools[0].PooledObjects.size(), 3u);
  for (auto* o : projectiles->pools[0].PooledObjects) EXPECT_FALSE(o->activeSelf());
  for (auto* o : objects->pools[0].PooledObjects) EXPECT_FALSE(o->activeSelf());
}

TEST_F(PoolFixture, FullPoolGrowsByOneOnlyWhenAllowed) {
  Load({{"Grows", 3, true}, {"Fixed", 3, false}});
  // With all three copies of both pools in use, the next request must either grow the pool or
  // fail.
  for (auto& pool : projectiles->pools) ActivateAll(pool.PooledObjects);

  ld::GameObject* fourth = projectiles->SpawnObjects("Grows");
  ASSERT_NE(fourth, nullptr);
  EXPECT_FALSE(fourth->activeSelf());
  EXPECT_EQ(projectiles->pools[0].PooledObjects.size(), 4u);
  // The fourth copy was never activated, so it is still free and the size stays at 4.
  EXPECT_EQ(projectiles->SpawnObjects("Grows"), fourth) << "an unused growth is handed out again";
  EXPECT_EQ(projectiles->pools[0].PooledObjects.size(), 4u);

  // Counted after the permitted growth, so that only the failing requests below are measured.
  int made = h.scene().objectsCreatedSinceStart();
  EXPECT_EQ(projectiles->SpawnObjects("Fixed"), nullptr);
  EXPECT_EQ(projectiles->pools[1].PooledObjects.size(), 3u);
  EXPECT_EQ(projectiles->SpawnObjects("NoSuchPool"), nullptr);
  EXPECT_EQ(projectiles->SpawnObjects(""), nullptr);
  EXPECT_EQ(h.scene().objectsCreatedSinceStart(), made) << "failed requests create nothing";
}

TEST_F(PoolFixture, TwoPoolsWithOneTagServeInOrder) {
  Load({{"Red", 2, false}, {"Red", 2, false}});
  auto& first = projectiles->pools[0].PooledObjects;
  auto& second = projectiles->pools[1].PooledObjects;
  EXPECT_EQ(projectiles->SpawnObjects("Red"), first[0]);
  ActivateAll(first);
  EXPECT_EQ(projectiles->SpawnObjects("Red"), second[0]);
  // Both copies of the second pool are free here too, so this answer shows that the search
  // restarts at the first pool.
  first[1]->setActive(false);
  EXPECT_EQ(projectiles->SpawnObjects("Red"), first[1]) << "a freed copy of the earlier pool wins again";
}

// The later pool still has a free copy, yet the first goes from 1 to 2, because a pool that may
// grow settles the request itself.
TEST_F(PoolFixture, AGrowingEarlierPoolGrowsBeforeTheLaterOneIsAsked) {
  Load({{"Red", 1, true}, {"Red", 1, false}});
  ActivateAll(projectiles->pools[0].PooledObjects);
  ld::GameObject* got = projectiles->SpawnObjects("Red");
  EXPECT_EQ(projectiles->pools[0].PooledObjects.size(), 2u);
  EXPECT_EQ(got, projectiles->pools[0].PooledObjects[1]);
}

TEST_F(PoolFixture, SendEnemyAnswersByPositionWhateverTheState) {
  Load({});
  auto& reds = objects->pools[0].PooledObjects;
  reds[0]->setActive(true);
  EXPECT_EQ(objects->SendEnemy("Red", 0), reds[0]);
  EXPECT_EQ(objects->SendEnemy("Red", 2), reds[2]);
  EXPECT_EQ(objects->SendEnemy("Blue", 0), nullptr);
  EXPECT_EQ(objects->SendEnemy("", 0), nullptr);
  // Three copies give the positions 0 to 2, so 3 is the first one outside.
  EXPECT_EQ(objects->SendEnemy("Red", 3), nullptr)
      << "past the end answers none instead of reading out of bounds";
  EXPECT_EQ(objects->pools[0].PooledObjects.size(), 3u);
}

TEST_F(PoolFixture, SpawnstarLogsEveryCopyItExamines) {
  Load({}, 3);
  auto& stars = objects->PooledshootingstarObjects;
  stars[0]->setActive(true);
  stars[1]->setActive(true);
  // This call drops the lines logged so far, so the next one returns only what Spawnstar writes.
  h.logSince();
  EXPECT_EQ(objects->Spawnstar(), stars[2]);
  // The search passes two busy stars and stops at the third, which gives three equal lines and
  // then the sending line. With all three busy, the same three lines come without it.
  std::vector<std::string> expected(3, "PooledshootingstarObjects star3");
  expected.push_back("sending star");
  EXPECT_EQ(h.logSince(), expected);

  stars[2]->setActive(true);
  EXPECT_EQ(objects->Spawnstar(), nullptr);
  EXPECT_EQ(h.logSince(), std::vector<std::string>(3, "PooledshootingstarObjects star3"));
}

TEST_F(PoolFixture, SpawnPointsAnswersTheFirstFreeAndNoneWhenAllAreOut) {
  Load({}, 0, 2);
  auto& points = objects->PooledChargeParticlesObjects;
  points[0]->setActive(true);
  EXPECT_EQ(objects->SpawnPoints(), points[1]);
  points[1]->setActive(true);
  EXPECT_EQ(objects->SpawnPoints(), nullptr);
  // Unlike a projectile pool that may grow, this list stays at 2 when it runs out.
  EXPECT_EQ(points.size(), 2u);
}

TEST_F(PoolFixture, RequestsBeforeTheFirstFrameFindEmptyPools) {
  ASSERT_TRUE(h.loadFixture([&](ld::Scene& s) {
    auto& pp = s.createObject("ProjectilePooler").addComponent<ProjectilePooler>();
    ProjectilePooler::ProjectilePool p;
    p.tag = "Red";
    p.templateObject = &fixture::PlainTemplate(s, "Shot", "Projectile");
    p.size = 3;
    pp.pools.push_back(p);
  }));
  // Instance is set by loading alone, so a caller can reach the keeper before its copies exist and
  // must cope with null.
  ASSERT_NE(ProjectilePooler::Instance, nullptr);
  EXPECT_EQ(ProjectilePooler::Instance->SpawnObjects("Red"), nullptr);
}

}  // namespace
