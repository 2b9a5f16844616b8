// The wave spawner: the queue's walk, the marker, spawn positions and the pickups granted by the
// previous run.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "clock_fixture.h"
#include "platform/runtime.h"

namespace {

using clockfx::Build;

// Steps the wave spawner through frames in a small fixture scene, then reads the state of its
// queue, its marker and the pickups. The clock is left out, so a test owns the delay and the
// queue: StartWithQueue fills both, or the test does so itself after one first frame. The frame
// counts assume about sixty frames a second, so 35 frames outlast a delay of 0.5.
SpawnerManager& Spawner(Harness& h) { return *h.get<SpawnerManager>("Spawner"); }

// Starts a scene without the clock and fills the queue with `n` red meteoroids by hand.
void StartWithQueue(Harness& h, int n, float delay = 0.1f) {
  // A failed assertion here leaves only this helper, and the calling test runs on. The pool of 25
  // covers the longest queue asked for, 21.
  ASSERT_TRUE(h.loadFixture(Build({.withClock = false, .poolSize = 25})));
  h.frames(1);
  auto& s = Spawner(h);
  s.Delaytime = delay;
  s.ToSpawnEnemies.clear();
  for (int i = 0; i < n; ++i) s.ToSpawnEnemies.push_back(h.get<ObjectPooler>("Pools")->SendEnemy("Red", i));
}

// Null slots count as inactive, so a queue with gaps can be counted too.
int ActiveCount(const std::vector<ld::GameObject*>& v) {
  int n = 0;
  for (auto* o : v) n += o && o->activeSelf();
  return n;
}

TEST(Spawner, OnlyAQueueOfExactlyTwentySpawns) {
  // One short, one over, then the exact size; 60 frames give each queue about ten delays of 0.1.
  for (int n : {19, 21, 20}) {
    SCOPED_TRACE(n);
    Harness h;
    StartWithQueue(h, n);
    h.frames(60);
    EXPECT_EQ(ActiveCount(Spawner(h).ToSpawnEnemies) > 0, n == 20);
  }
}

TEST(Spawner, SpawnsTheNextSlotWhereTheMarkerWas) {
  Harness h;
  StartWithQueue(h, 20, 0.5f);
  auto& s = Spawner(h);
  ld::GameObject* marker = h.object("SpawnMarker");
  h.frames(2);
  ASSERT_TRUE(marker->activeSelf());
  // Copied before the wait, because the marker may move on once the slot has spawned.
  const ld::Vec2 announced = marker->transform().position().xy();
  EXPECT_EQ(ActiveCount(s.ToSpawnEnemies), 0);
  h.frames(35);  // a little over the delay
  ld::GameObject* first = s.ToSpawnEnemies[0];
  ASSERT_TRUE(first->activeSelf());
  EXPECT_EQ(ActiveCount(s.ToSpawnEnemies), 1);
  EXPECT_EQ(first->transform().position().xy(), announced);
  EXPECT_EQ(s.loopNo, 1);
}

TEST(Spawner, AllTwentyInPlayTheMarkerMovesAndNothingEnters) {
  Harness h;
  StartWithQueue(h, 20, 0.05f);
  auto& s = Spawner(h);
  for (int i = 0; i < 20; ++i) {
    // Parked at x 100 to 119, outside the arena, so a slot spawned again by mistake would show as
    // a changed x.
    s.ToSpawnEnemies[i]->transform().setPosition({100.0f + i, 0, 0});
    s.ToSpawnEnemies[i]->setActive(true);
  }
  std::set<std::pair<int, int>> markerSpots;
  for (int f = 0; f < 240; ++f) {
    h.frames(1);
    auto p = h.object("SpawnMarker")->transform().position();
    markerSpots.insert({int(p.x), int(p.y)});
  }
  EXPECT_GT(markerSpots.size(), 5u);
  EXPECT_TRUE(h.object("SpawnMarker")->activeSelf());
  for (int i = 0; i < 20; ++i) EXPECT_EQ(s.ToSpawnEnemies[i]->transform().position().x, 100.0f + i);
  // Once one is destroyed, its slot takes the next turn that comes to it.
  s.ToSpawnEnemies[7]->setActive(false);
  // At 0.05 a turn, twenty slots take about one second, so four seconds bring the walk back to
  // slot 7.
  h.frames(240);
  EXPECT_TRUE(s.ToSpawnEnemies[7]->activeSelf());
  EXPECT_LT(s.ToSpawnEnemies[7]->transform().position().x, 9);
}

TEST(Spawner, PositionsAreWholeNumbersInTheArena) {
  Harness h;
  StartWithQueue(h, 20, 0.02f);
  auto& s = Spawner(h);
  std::set<int> xs, ys;
  for (int f = 0; f < 3000; ++f) {
    h.frames(1);
    for (ld::GameObject* m : s.ToSpawnEnemies) {
      if (!m->activeSelf()) continue;
      const ld::Vec3 p = m->transform().position();
      ASSERT_EQ(p.x, std::floor(p.x));
      ASSERT_EQ(p.y, std::floor(p.y));
      xs.insert(int(p.x));
      ys.insert(int(p.y));
      // Freed as soon as it is sampled, so the slots never run out and each position is read on
      // its entry frame.
      m->setActive(false);
    }
  }
  // Guards the dereferences below; ys is filled together with xs.
  ASSERT_FALSE(xs.empty());
  EXPECT_EQ(*xs.begin(), -9);
  EXPECT_EQ(*xs.rbegin(), 8);
  EXPECT_EQ(*ys.begin(), -5);
  EXPECT_EQ(*ys.rbegin(), 4);
}

TEST(Spawner, AnEmptyQueueAnnouncesOnceAndSpawnsOnceFilled) {
  Harness h;
  ASSERT_TRUE(h.loadFixture(Build({.withClock = false})));
  h.frames(1);
  auto& s = Spawner(h);
  s.Delaytime = 0.1f;
  h.frames(60);
  EXPECT_TRUE(s.Spawn);
  EXPECT_FALSE(s.Canposition);
  for (int i = 0; i < 20; ++i) s.ToSpawnEnemies.push_back(h.get<ObjectPooler>("Pools")->SendEnemy("Blue", i));
  // Two frames are shorter than the delay of 0.1, so this spawn is the turn that was already
  // waiting.
  h.frames(2);
  EXPECT_EQ(ActiveCount(s.ToSpawnEnemies), 1);
  EXPECT_TRUE(s.ToSpawnEnemies[0]->activeSelf());
}

TEST(Spawner, AShortPoolIsReportedOnceAndTheRestStillSpawn) {
  Harness h;
  ASSERT_TRUE(h.loadFixture(Build({.withClock = false, .poolSize = 3})));
  h.frames(1);
  auto& s = Spawner(h);
  s.Delaytime = 0.02f;
  for (int k = 0; k < 5; ++k) {  // a level is applied on many frames in a row
    s.ToSpawnEnemies.clear();
    s.GetRedEnemies(20);
  }
  int reports = 0;
  for (std::string_view line : h.log()) reports += line.find("\"Red\"") != std::string::npos;
  EXPECT_EQ(reports, 1);
  h.frames(120);
  EXPECT_EQ(ActiveCount(s.ToSpawnEnemies), 3);
}

TEST(Spawner, PreviousScoreGrantsPickups) {
  struct Case {
    int stored;
    int granted;
  };  // stored -1: first run; granted: how many of the five
  const Case cases[] = {{-1, 0}, {460, 0}, {459, 1}, {380, 1}, {219, 4}, {99, 5}, {0, 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    Harness h;
    // With -1 the setting is left unset, which differs from a stored 0, the best score.
    if (c.stored >= 0) h.setting("Score", c.stored);
    ASSERT_TRUE(h.loadFixture(Build({.withClock = false})));
    h.frames(1);
    // Grants follow the order of kGranted: a stored 219 turns on indexes 0 to 3 and leaves 4 off.
    for (int i = 0; i < 5; ++i)
      EXPECT_EQ(h.object(clockfx::kGranted[i])->activeSelf(), i < c.granted) << clockfx::kGranted[i];
  }
}

}  // namespace
