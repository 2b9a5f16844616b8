// The clock and the spawner in the shipped play scene: what each level holds the bar to, the
// spawn marker, the pickups a good last run grants, and a won run that stays won.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Helper.h"
#include "energy/Progress.h"
#include "harness.h"
#include "levels/Score.h"
#include "platform/object.h"
#include "platform/scene.h"

namespace {

// Each granted pickup has its own place, clear of the star's start and of the others, so the
// star does not take them all on its first frames.
TEST(PlayLevels, PickupsGrantedByTheLastScoreLieApartFromTheStar) {
  Harness h;
  h.setting("firsttime", 0);
  h.setting("Score", 0);  // the last run was won: all five are granted
  ASSERT_TRUE(h.loadScene("play"));
  h.frames(1);  // the spawner grants on its first frame; after that it is kept quiet
  if (ld::GameObject* waves = h.find("SpawnerManager")) waves->setActive(false);
  h.frames(1);
  const ld::Vec2 start = h.object("Player")->transform().position().xy();
  std::vector<ld::GameObject*> pickups;
  for (const char* name : {"Blue", "Yellow", "Cyan", "Orange", "Purple"}) {
    ld::GameObject* p = h.object(std::string("Pickups/") + name + "PowerUp");
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->activeSelf()) << name;
    EXPECT_GT((p->transform().position().xy() - start).length(), 2) << name << " lies on the star's start";
    for (ld::GameObject* q : pickups)
      EXPECT_GT((p->transform().position().xy() - q->transform().position().xy()).length(), 2) << name;
    pickups.push_back(p);
  }
  // The star standing still at its start takes none of them.
  h.frames(120);
  for (ld::GameObject* p : pickups) EXPECT_TRUE(p->activeSelf()) << p->name;
  EXPECT_EQ(h.get<Helper>("Helper")->PowerType, "");
}

// Once won, nothing of the run ends it again: the glow stops at victory and the panel stays until
// the player leaves; the stored scores stay as the victory stored them.
TEST(PlayLevels, AWonRunStaysOnItsVictoryPanel) {
  Harness h;
  h.setting("firsttime", 0);
  ASSERT_TRUE(h.loadScene("play"));
  if (ld::GameObject* waves = h.find("SpawnerManager")) waves->setActive(false);
  h.frames(2);
  Score::instance->StartTime = 1.5f;
  // The star dies in the run's last second: its revive step comes after the victory.
  h.stick(1, 0);
  h.object("Player")->transform().setPosition({10.4f, 0, 0});
  h.frames(40);
  ASSERT_TRUE(h.get<Helper>("Helper")->IsPlayerDead);
  ASSERT_TRUE(h.object("EndUI/Victory")->activeSelf());
  const float glow = Progress::instance->Charge;
  h.frames(40 * 60);  // longer than any glow lasts
  EXPECT_EQ(h.activeScene(), 1);
  EXPECT_EQ(h.requestedScene(), -1);
  EXPECT_TRUE(h.object("EndUI/Victory")->activeSelf());
  EXPECT_FALSE(h.object("UI/ReviveDialog")->activeSelf()) << "no revive offer over the victory";
  EXPECT_EQ(Progress::instance->Charge, glow);
  EXPECT_EQ(h.settings().getInt("Score", -1), 0);
  EXPECT_EQ(h.settings().getInt("HighScore", -1), 0);
  ASSERT_TRUE(h.click("EndUI/HomeButton"));
  h.frames(2);
  EXPECT_EQ(h.activeScene(), 0);
}

// The clock holds the bar at its level's values: the idle power timer at the power duration and,
// while a power runs, the glow at the glow capacity.
TEST(PlayLevels, EachLevelHoldsThePowerDurationAndTheGlowCapacity) {
  struct Row {
    int startsAt;
    float power, glow;
  };
  const Row rows[] = {{499, 7, 20}, {460, 7, 20}, {420, 7, 20}, {380, 7, 19}, {340, 7, 18}, {300, 7, 17},
                      {260, 6, 16}, {220, 6, 16}, {180, 7, 15}, {140, 7, 15}, {100, 6, 14}, {60, 5, 12}};
  Harness h;
  h.setting("firsttime", 0);
  ASSERT_TRUE(h.loadScene("play"));
  h.frames(2);
  if (ld::GameObject* waves = h.find("SpawnerManager")) waves->setActive(false);
  Progress* bar = Progress::instance;
  for (const Row& r : rows) {
    SCOPED_TRACE(r.startsAt);
    Score::instance->StartTime = float(r.startsAt) + 0.5f;
    h.frames(2);
    ASSERT_EQ(Score::instance->timelost, r.startsAt);
    bar->PowerUPCharge = 1;
    h.frames(1);
    EXPECT_FLOAT_EQ(bar->PowerUPCharge, r.power) << "the idle timer waits full";
    EXPECT_FLOAT_EQ(bar->Max, r.power);
    bar->StartPowerupProgress("YellowPowerUp", 0);
    bar->Charge = 2;
    h.frames(1);
    EXPECT_FLOAT_EQ(bar->Charge, r.glow) << "the glow stays full while a power runs";
    EXPECT_FLOAT_EQ(bar->MaxCharge, r.glow);
    bar->PowerUPCharge = 0.001f;  // end the period
    h.frames(2);
    ASSERT_TRUE(bar->PowerUpEnd);
  }
}

// The marker shows where the next meteoroid enters and goes when it does.
TEST(PlayLevels, TheSpawnMarkerGoesWhenItsMeteoroidEnters) {
  Harness h;
  h.setting("firsttime", 0);
  ASSERT_TRUE(h.loadScene("play"));
  ld::GameObject* marker = h.object("SpawnMarker");
  ASSERT_NE(marker, nullptr);
  auto enemies = [&] { return h.get<Helper>("Helper")->Enemies.size(); };
  int entered = 0;
  for (int i = 0; i < 10 * 60 && entered < 3; ++i) {
    const ld::Vec3 announced = marker->transform().position();
    const bool shownBefore = marker->activeSelf();
    const std::size_t before = enemies();
    h.frames(1);
    if (enemies() <= before) continue;
    ++entered;
    EXPECT_TRUE(shownBefore) << "announced before it entered";
    EXPECT_FALSE(marker->activeSelf()) << "the marker goes as its meteoroid enters";
    bool atMarker = false;
    for (ld::GameObject* e : h.get<Helper>("Helper")->Enemies)
      atMarker |= (e->transform().position().xy() - announced.xy()).length() < 0.5f;
    EXPECT_TRUE(atMarker) << "the meteoroid entered where the marker was";
  }
  EXPECT_EQ(entered, 3);
}

}  // namespace
