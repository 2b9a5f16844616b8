// The glow in the shipped play scene: the run lost to an empty glow, charge points from the pool
// and a shooting star that falls through to the catcher.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/Helper.h"
#include "energy/ShootingStarSpawner.h"
#include "energy/Progress.h"
#include "harness.h"
#include "meteoroids/ObjectPooler.h"

namespace {

/// The play scene with the wave spawner switched off, so nothing but the glow can end the run.
bool QuietPlay(Harness& h) {
  if (!h.loadScene("play")) return false;
  if (ld::GameObject* waves = h.find("SpawnerManager")) waves->SetActive(false);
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
  point->SetActive(true);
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
  ld::GameObject* star = ld::FindWithTag("shootingstar");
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

}  // namespace
