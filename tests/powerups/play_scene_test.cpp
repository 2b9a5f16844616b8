// The play scene's power and clock objects, wired together: a pickup dropped on the star is
// collected through the physics contact and the space-key button then works its power.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/Helper.h"
#include "core/PlayerController.h"
#include "energy/Progress.h"
#include "harness.h"
#include "levels/Score.h"
#include "levels/SpawnerManager.h"
#include "platform/render.h"
#include "platform/ui.h"
#include "powerups/UIController.h"

namespace {

TEST(PlayScene, ClockAndSpawnerStartLevelOne) {
  Harness h;
  ASSERT_TRUE(h.loadScene("play"));
  h.frames(2);
  auto* clock = h.get<Score>("HUD/Clock");
  ASSERT_NE(clock, nullptr);
  EXPECT_EQ(clock->timelost, 499);
  EXPECT_EQ(h.get<ld::Text>("HUD/Clock")->text, "499");
  auto* spawner = h.get<SpawnerManager>("SpawnerManager");
  ASSERT_EQ(spawner->ToSpawnEnemies.size(), 20u);
  for (auto* m : spawner->ToSpawnEnemies) EXPECT_NE(m, nullptr);
  // Through the clock's own reference: the greeting moves about the scene's panels.
  ASSERT_NE(clock->cheerText, nullptr);
  EXPECT_TRUE(clock->cheerText->activeSelf());
  h.frames(120);
  EXPECT_TRUE(h.object("SpawnMarker")->activeSelf() || spawner->loopNo > 0);
}

TEST(PlayScene, APickupOnTheStarIsCollectedAndTheButtonWorksIt) {
  Harness h;
  ASSERT_TRUE(h.loadScene("play"));
  h.frames(2);
  ld::GameObject* star = h.object("Player");
  ld::GameObject* pick = h.object("Pickups/BluePowerUp");
  ASSERT_TRUE(star && pick);
  EXPECT_FALSE(h.object("PowerUI/PowerButton")->activeSelf());
  pick->transform().setPosition(star->transform().position());
  pick->setActive(true);
  h.frames(3);
  auto* state = Helper::instance;
  ASSERT_NE(state, nullptr);
  EXPECT_EQ(state->PowerType, "BluePowerUp");
  EXPECT_FALSE(pick->activeSelf());
  EXPECT_TRUE(h.object("PowerUI/PowerButton")->activeSelf());
  EXPECT_EQ(h.get<ld::Text>("PowerUI/Banner/Label")->text, "SHIELD");

  ASSERT_TRUE(h.press("power"));
  h.frames(1);
  EXPECT_TRUE(h.object("Player/Shield")->activeSelf());
  EXPECT_FLOAT_EQ(PlayerController::instance->speed, 3.5f);
  ASSERT_TRUE(h.release("power"));
  h.frames(1);
  EXPECT_FALSE(h.object("Player/Shield")->activeSelf());
}

TEST(PlayScene, TheFloatingJoystickIsTheDefault) {
  Harness h;
  ASSERT_TRUE(h.loadScene("play"));
  h.frames(1);
  EXPECT_TRUE(h.object("PowerUI/FloatingJoystick")->activeSelf());
  EXPECT_FALSE(h.object("PowerUI/FixedJoystick")->activeSelf());
}

}  // namespace

namespace {

TEST(PlayScene, VictoryShowsThePanelAndItsHomeButton) {
  Harness h;
  ASSERT_TRUE(h.loadScene("play"));
  h.frames(2);
  h.get<Score>("HUD/Clock")->StartTime = 1.2f;
  h.frames(30);
  EXPECT_TRUE(h.object("EndUI/Victory")->activeSelf());
  EXPECT_TRUE(h.object("EndUI/HomeButton")->activeSelf());
  EXPECT_TRUE(h.object("UI/Blur")->activeSelf());
  EXPECT_FALSE(h.object("Player")->activeSelf());
  EXPECT_TRUE(h.paused());
  EXPECT_EQ(h.settings().getInt("Score", -1), 0);
  auto sounds = h.sounds();
  EXPECT_NE(std::find(sounds.begin(), sounds.end(), "Victory"), sounds.end());
}

}  // namespace

// Collecting switches off the pickup's own sprite and nothing switches it on again, so every
// pickup must keep a visible look of its own for its later drops.
TEST(PlayScene, EveryPickupStaysVisibleOnItsSecondDrop) {
  Harness h;
  ASSERT_TRUE(h.loadScene("play"));
  h.frames(2);
  for (const char* colour : {"Red", "Blue", "Yellow", "Cyan", "Purple", "Orange"}) {
    SCOPED_TRACE(colour);
    const std::string path = std::string("Pickups/") + colour + "PowerUp";
    ld::GameObject* pickup = h.object(path);
    ASSERT_NE(pickup, nullptr);
    auto* helper = h.get<Helper>("Helper");
    helper->onPower = false;
    helper->ontimeout = true;
    pickup->transform().setPosition(ld::Vec3(PlayerController::position));
    pickup->setActive(true);
    h.frames(3);
    ASSERT_FALSE(pickup->activeSelf()) << "the star collects it";
    h.get<Progress>("HUD/GlowBar")->PowerUPCharge = 0;  // end the period so the next can start
    h.frames(2);
    pickup->setActive(true);  // its second drop
    bool visible = false;
    std::vector<ld::GameObject*> todo{pickup};
    while (!todo.empty()) {
      ld::GameObject* o = todo.back();
      todo.pop_back();
      if (auto* s = o->getComponent<ld::SpriteRenderer>();
          s && s->enabled() && o->activeInHierarchy() && s->color.a * s->materialColor.a > 0.2f)
        visible = true;
      for (auto* c : o->children()) todo.push_back(c);
    }
    EXPECT_TRUE(visible);
    pickup->setActive(false);
  }
}
