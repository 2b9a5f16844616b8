// The glow in the shipped play scene: the run lost to an empty glow, charge points from the pool
// and a shooting star that falls through to the catcher.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "core/Helper.h"
#include "energy/Progress.h"
#include "energy/ShootingStarSpawner.h"
#include "energy/startStarSpawner.h"
#include "harness.h"
#include "meteoroids/ObjectPooler.h"
#include "platform/physics.h"

namespace {

/// The play scene with the wave spawner switched off, so nothing but the glow can end the run.
bool QuietPlay(Harness& h) {
  if (!h.loadScene("play")) return false;
  if (ld::GameObject* waves = h.find("SpawnerManager")) waves->setActive(false);
  return true;
}

TEST(PlayGlow, AStarHeldStillWithoutRefillsLosesAfterTwentySeconds) {
  Harness h;
  ASSERT_TRUE(QuietPlay(h));
  int framesRun = 0;
  while (h.activeScene() == 1 && framesRun < 30 * 60) {
    h.frames(1);
    ++framesRun;
    if (h.activeScene() == 1) {
      ASSERT_FALSE(h.object("UI/ReviveDialog")->activeSelf());
    }
  }
  EXPECT_EQ(h.activeScene(), 0);
  // 20 s at 50 physics steps a second, give or take a step; a revive step would add a second.
  EXPECT_GE(framesRun, 19.9 * 60);
  EXPECT_LE(framesRun, 20.1 * 60);
}

TEST(PlayGlow, ChargePointsFromThePoolFeedTheStar) {
  Harness h;
  ASSERT_TRUE(QuietPlay(h));
  h.frames(2);
  Progress::instance->Charge = 10;
  ld::GameObject* point = ObjectPooler::Instance->SpawnPoints();
  ASSERT_NE(point, nullptr);
  point->transform().setPosition(h.object("Player")->transform().position());
  point->setActive(true);
  h.frames(3);
  EXPECT_FALSE(point->activeSelf());
  EXPECT_GT(Progress::instance->Charge, 10.8f);
  const auto sounds = h.sounds();
  EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "points"), 1);
}

TEST(PlayGlow, AnUncaughtShootingStarFallsThroughToTheCatcher) {
  Harness h;
  ASSERT_TRUE(QuietPlay(h));
  h.object("Player")->transform().setPosition({10, 5, 0});  // out of every column
  ShootingStarSpawner::instance->canSpawn = true;
  h.frames(2);
  ld::GameObject* star = ld::findWithTag("shootingstar");
  ASSERT_NE(star, nullptr);
  float lowest = star->transform().position().y;
  EXPECT_NEAR(lowest, 15, 0.1f) << "dropped from high above the arena";
  for (int i = 0; i < 12 * 60 && star->activeSelf(); ++i) {
    h.frames(1);
    lowest = std::min(lowest, star->transform().position().y);
  }
  EXPECT_FALSE(star->activeSelf()) << "given back to the pool";
  EXPECT_LT(lowest, -8);
  const auto sounds = h.sounds();
  EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "Startrecharge"), 0);
}

// A star handed out again falls as a fresh one does, not on at the speed it had when it left:
// the game's shooting stars from their pool and the menu's decorative stars alike.
TEST(PlayGlow, AReusedFallingStarStartsItsDropAtRest) {
  struct Row {
    const char* scene;
    const char* star;
  };
  for (const Row& r : {Row{"play", ""}, Row{"menu", "StarField/Star1"}}) {
    SCOPED_TRACE(r.scene);
    Harness h;
    h.setting("firsttime", 0);
    ASSERT_TRUE(std::string(r.scene) == "play" ? QuietPlay(h) : h.loadScene("menu"));
    h.frames(2);
    if (ld::GameObject* field = h.find("StarField"))  // no drops of its own
      field->getComponent<startStarSpawner>()->setEnabled(false);
    ld::GameObject* star = *r.star ? h.object(r.star) : ObjectPooler::Instance->Spawnstar();
    ASSERT_NE(star, nullptr);
    auto drop = [&] {
      star->transform().setPosition({-9, 15, 0});
      star->setActive(true);
      h.frames(60);
      const float y = star->transform().position().y;
      star->setActive(false);
      return y;
    };
    const float fresh = drop();
    ASSERT_LT(fresh, 14.9f) << "the star falls";
    // Within one physics step of it: the frames and the steps need not fall in the same phase.
    EXPECT_NEAR(drop(), fresh, 0.1f);
  }
}

}  // namespace
