// The clock and the spawner in the shipped play scene: the pickups a good last run grants, and a
// won run that stays won.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Helper.h"
#include "energy/Progress.h"
#include "harness.h"
#include "levels/Score.h"

namespace {

// Each granted pickup has its own place, clear of the star's start and of the others, so the
// star does not take them all on its first frames.
TEST(PlayLevels, PickupsGrantedByTheLastScoreLieApartFromTheStar) {
  Harness h;
  h.setting("firsttime", 0);
  h.setting("Score", 0);  // the last run was won: all five are granted
  ASSERT_TRUE(h.loadScene("play"));
  h.frames(1);  // the spawner grants on its first frame; after that it is kept quiet
  if (ld::GameObject* waves = h.find("SpawnerManager")) waves->SetActive(false);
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
  if (ld::GameObject* waves = h.find("SpawnerManager")) waves->SetActive(false);
  h.frames(2);
  Score::instance->StartTime = 1.5f;
  h.frames(40);
  ASSERT_TRUE(h.object("EndUI/Victory")->activeSelf());
  const float glow = Progress::instance->Charge;
  h.frames(40 * 60);  // longer than any glow lasts
  EXPECT_EQ(h.activeScene(), 1);
  EXPECT_EQ(h.requestedScene(), -1);
  EXPECT_TRUE(h.object("EndUI/Victory")->activeSelf());
  EXPECT_EQ(Progress::instance->Charge, glow);
  EXPECT_EQ(h.settings().getInt("Score", -1), 0);
  EXPECT_EQ(h.settings().getInt("HighScore", -1), 0);
  ASSERT_TRUE(h.click("EndUI/HomeButton"));
  h.frames(2);
  EXPECT_EQ(h.activeScene(), 0);
}

}  // namespace
