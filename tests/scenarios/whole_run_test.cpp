// A whole run of the real play scene, from 500 on the clock down to victory at 0.
//
// How the star is kept alive: it is held in the middle of the arena with no steering and made
// untouchable the way the purple power does it (its collider a trigger, Helper.isghostmode set),
// reasserted every frame; its glow is topped up through Progress.Charge every frame. Nothing
// else is touched, so the spawner, the schedule, the meteoroids' aiming and firing, the
// shooting stars and the clock all run as in play. The star cannot ram or deflect anything, so
// meteoroids are never popped by it: every colour still enters because each level asks for the
// first objects of pools that earlier levels left unused.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <string>

#include "core/Helper.h"
#include "energy/Progress.h"
#include "energy/ShootingStarSpawner.h"
#include "harness.h"
#include "levels/Score.h"
#include "levels/SpawnerManager.h"
#include "meteoroids/ObjectPooler.h"
#include "platform/physics.h"
#include "platform/runtime.h"
#include "platform/scene.h"

namespace {

constexpr std::array<const char*, 6> kColours = {"Red", "Blue", "Yellow", "Cyan", "Orange", "Purple"};

struct Level {
  int start;
  float delay;
  std::array<int, 6> counts;  // in kColours order
};

// The twelve levels by the clock value they start at.
constexpr Level kLevels[] = {
    {499, 1.4f, {20, 0, 0, 0, 0, 0}}, {460, 1.5f, {15, 5, 0, 0, 0, 0}}, {420, 1.5f, {10, 10, 0, 0, 0, 0}},
    {380, 1.4f, {4, 10, 6, 0, 0, 0}}, {340, 1.2f, {6, 8, 6, 0, 0, 0}},  {300, 1.1f, {5, 5, 5, 5, 0, 0}},
    {260, 1.0f, {3, 7, 5, 5, 0, 0}},  {220, 0.9f, {5, 5, 2, 3, 5, 0}},  {180, 0.8f, {5, 5, 3, 2, 5, 0}},
    {140, 0.5f, {5, 15, 0, 0, 0, 0}}, {100, 0.4f, {3, 5, 2, 3, 3, 4}},  {60, 0.3f, {3, 5, 5, 3, 0, 4}},
};

class WholeRun : public ::testing::Test {
 protected:
  void SetUp() override {
    h.setting("firsttime", 0);
    ASSERT_TRUE(h.loadScene("play"));
    star = h.object("Player");
    ASSERT_NE(star, nullptr);
    starCollider = star->getComponent<ld::CircleCollider2D>();
    ASSERT_NE(starCollider, nullptr);
  }

  /// One frame with the star kept alive (see the top of the file).
  void keptAliveFrame() {
    if (Helper::instance) Helper::instance->isghostmode = true;
    if (starCollider->isTrigger() == false) starCollider->setTrigger(true);
    if (Progress::instance) Progress::instance->Charge = Progress::instance->MaxCharge;
    h.frames(1);
  }

  /// The pool tag of a pooled meteoroid and its place in that pool, or {"", -1}.
  std::pair<std::string, int> poolOf(const ld::GameObject* obj) const {
    for (const auto& pool : ObjectPooler::Instance->pools) {
      auto it = std::find(pool.PooledObjects.begin(), pool.PooledObjects.end(), obj);
      if (it != pool.PooledObjects.end())
        return {pool.tag, static_cast<int>(it - pool.PooledObjects.begin())};
    }
    return {"", -1};
  }

  /// Checks that the queue holds, in order, the first n objects of each colour's pool.
  void expectQueueOf(const Level& level) {
    const auto& queue = SpawnerManager::instance->ToSpawnEnemies;
    ASSERT_EQ(queue.size(), 20u);
    size_t slot = 0;
    for (size_t c = 0; c < kColours.size(); ++c) {
      for (int pos = 0; pos < level.counts[c]; ++pos, ++slot) {
        auto [tag, place] = poolOf(queue[slot]);
        EXPECT_EQ(tag, kColours[c]) << "slot " << slot;
        EXPECT_EQ(place, pos) << "slot " << slot;
      }
    }
    EXPECT_FLOAT_EQ(SpawnerManager::instance->Delaytime, level.delay);
  }

  Harness h;
  ld::GameObject* star = nullptr;
  ld::CircleCollider2D* starCollider = nullptr;
};

TEST_F(WholeRun, TwelveLevelsEveryColourShootingStarsAndVictoryAtZero) {
  std::map<std::string, bool> colourSeen;
  int firstShootingStarClock = -1;
  size_t nextLevel = 0;
  bool won = false;
  long long frame = 0;

  for (; frame < 30000 && !won; ++frame) {
    keptAliveFrame();
    ASSERT_TRUE(star->activeSelf() || Score::instance->timelost == 0)
        << "the star died at clock " << Score::instance->timelost;
    const int clock = Score::instance->timelost;

    // Each level is in place from the first frame that shows its start value.
    if (nextLevel < std::size(kLevels) && clock == kLevels[nextLevel].start) {
      SCOPED_TRACE("level starting at " + std::to_string(clock));
      expectQueueOf(kLevels[nextLevel]);
      ++nextLevel;
    }

    for (const auto& pool : ObjectPooler::Instance->pools)
      for (const ld::GameObject* m : pool.PooledObjects)
        if (m->activeSelf()) colourSeen[pool.tag] = true;

    if (firstShootingStarClock < 0)
      for (const ld::GameObject* s : ObjectPooler::Instance->PooledshootingstarObjects)
        if (s->activeSelf()) firstShootingStarClock = clock;

    won = h.object("EndUI/Victory")->activeSelf();
  }

  RecordProperty("frames", std::to_string(frame));
  RecordProperty("firstShootingStarClock", std::to_string(firstShootingStarClock));
  EXPECT_EQ(nextLevel, std::size(kLevels)) << "levels applied";
  for (const char* colour : kColours) EXPECT_TRUE(colourSeen[colour]) << colour << " never entered";
  EXPECT_LE(firstShootingStarClock, 420) << "shooting stars before the third level";
  EXPECT_GE(firstShootingStarClock, 0) << "no shooting star ever fell";

  ASSERT_TRUE(won) << "no victory after " << frame << " frames";
  // 499 seconds and a fraction of play: the clock shows 0 once StartTime drops below 1.
  EXPECT_NEAR(frame, 499 * 60, 60);
  EXPECT_EQ(Score::instance->timelost, 0);
  EXPECT_TRUE(h.object("EndUI/HomeButton")->activeSelf());
  EXPECT_TRUE(h.object("UI/Blur")->activeSelf());
  EXPECT_FALSE(star->activeSelf());
  EXPECT_TRUE(SpawnerManager::instance->ToSpawnEnemies.empty());
  EXPECT_TRUE(Helper::instance->Ispaused);
  auto played = h.sounds();
  EXPECT_NE(std::find(played.begin(), played.end(), "Victory"), played.end());
  auto& paused = h.audio().paused;
  EXPECT_NE(std::find(paused.begin(), paused.end(), "ingamemusic"), paused.end());
  EXPECT_EQ(h.settings().getInt("Score", -1), 0);
  EXPECT_EQ(h.settings().getInt("HighScore", -1), 0);

  // The screen is drawn, and taken by pointers, in object order: the panel and its button must
  // come after the backdrop that victory raises, or the backdrop dims and swallows them.
  const auto& objects = h.scene().objects();
  auto at = [&](const char* path) {
    return std::find(objects.begin(), objects.end(), h.object(path)) - objects.begin();
  };
  EXPECT_GT(at("EndUI"), at("UI")) << "the victory panel lies under UI/Blur";

  // The won run stays won: the clock and the stored score hold while the panel waits.
  h.frames(120);
  EXPECT_EQ(Score::instance->timelost, 0);
  EXPECT_EQ(h.settings().getInt("Score", -1), 0);
  for (const ld::GameObject* m : Helper::instance->Enemies) EXPECT_FALSE(m->activeSelf());
}

}  // namespace
