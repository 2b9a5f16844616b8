// The level table and victory. A level applies on every frame its start value is on the clock,
// so applying it must leave the same state each time.
#include "levels/LevelSchedule.h"

#include "core/Helper.h"
#include "core/PlayerController.h"
#include "energy/Progress.h"
#include "energy/ShootingStarSpawner.h"
#include "frontend/AudioManager.h"
#include "levels/Score.h"
#include "levels/SpawnerManager.h"
#include "platform/render.h"
#include "platform/runtime.h"
#include "platform/ui.h"

namespace {
// Holds the run's levels as a table and carries them out on the objects the clock refers to. The
// clock calls ApplySchedule after each count; a matching row refills the spawn queue and changes
// pacing, and zero ends the run. Values marked as kept stay as an earlier level left them.
constexpr float kKeep = -1;
using C = ld::Color Score::*;
constexpr C kNoColour = nullptr;

// Each row's counts must add up to 20, because the spawner acts only on a queue of exactly that
// size.
const std::array<LevelPlan, 12> kLevels{{
    //  start delay   R   B  Y  C  O  P   colour          stars  delay  power  glow
    {499, 1.4f, {20, 0, 0, 0, 0, 0}, &Score::red, false, kKeep, kKeep, kKeep},
    {460, 1.5f, {15, 5, 0, 0, 0, 0}, &Score::blue, false, kKeep, kKeep, kKeep},
    {420, 1.5f, {10, 10, 0, 0, 0, 0}, kNoColour, true, 5, kKeep, kKeep},
    {380, 1.4f, {4, 10, 6, 0, 0, 0}, &Score::yellow, true, 5, 7, 19},
    {340, 1.2f, {6, 8, 6, 0, 0, 0}, kNoColour, true, kKeep, 7, 18},
    {300, 1.1f, {5, 5, 5, 5, 0, 0}, &Score::cyan, true, 4, 7, 17},
    {260, 1.0f, {3, 7, 5, 5, 0, 0}, kNoColour, true, 3, 6, 16},
    {220, 0.9f, {5, 5, 2, 3, 5, 0}, &Score::orange, false, kKeep, kKeep, kKeep},
    {180, 0.8f, {5, 5, 3, 2, 5, 0}, &Score::orange, false, 4, 7, 15},
    {140, 0.5f, {5, 15, 0, 0, 0, 0}, &Score::blue, false, kKeep, kKeep, kKeep},
    {100, 0.4f, {3, 5, 2, 3, 3, 4}, &Score::purple, false, 3, 6, 14},
    {60, 0.3f, {3, 5, 5, 3, 0, 4}, kNoColour, false, 3, 5, 12},
}};
}  // namespace

// Emptying the queue first is what makes repeated calls harmless: a second frame at 460 would
// otherwise append to 40 slots, and spawning would stop. The count's index is cast to PowerId, so
// the columns must follow that order.
void ApplyLevel(Score& clock, const LevelPlan& level) {
  if (SpawnerManager* spawner = clock.spawnerManager) {
    spawner->ToSpawnEnemies.clear();
    spawner->Delaytime = level.delaytime;
    for (std::size_t i = 0; i < level.counts.size(); ++i)
      if (level.counts[i] > 0) spawner->GetEnemies(static_cast<PowerId>(i), level.counts[i]);
  }
  if (level.clockColour && clock.ScoreDisplay) clock.ScoreDisplay->color = clock.*level.clockColour;
  if (ShootingStarSpawner* stars = clock.shootingspawner) {
    // False leaves the stars as they are rather than switching them off.
    if (level.starsOn) stars->canSpawn = true;
    // At 340 the delay is kept, so the 5 set at 380 still holds.
    if (level.starDelay >= 0) stars->dealysecStarspawn = level.starDelay;
  }
  if (level.maxPowerUpCharge >= 0) clock.aplyMaxPowerUpCharge = level.maxPowerUpCharge;
  if (level.maxCharge >= 0) clock.aplyMaxCharge = level.maxCharge;
}

void ApplySchedule(Score& clock) {
  for (const LevelPlan& level : kLevels)
    if (clock.timelost == level.startsAt) ApplyLevel(clock, level);
  // The clock cuts toward zero, so this is reached once less than one second remains.
  if (clock.timelost == 0) DeclareVictory(clock);
}

void DeclareVictory(Score& clock) {
  // An empty queue makes the spawner's physics step return before it places a meteoroid.
  if (clock.spawnerManager) clock.spawnerManager->ToSpawnEnemies.clear();
  if (Helper* helper = clock.helper)
    for (ld::GameObject* enemy : helper->Enemies)
      if (enemy) enemy->setActive(false);
  if (clock.rippleeffc) {
    clock.rippleeffc->transform().setPosition(ld::Vec3(PlayerController::position));
    clock.rippleeffc->Play();
  }
  if (clock.player) clock.player->setActive(false);
  if (clock.progress) clock.progress->runWon = true;
  if (Helper* helper = clock.helper) {
    // Pausing stops the clock from counting, so victory is not declared again on the next frame,
    // and the stored score stays 0.
    helper->Ispaused = true;
    helper->IsPlayerDead = true;
  }
  if (clock.GAMEOVER) clock.GAMEOVER->setActive(true);
  if (clock.blurr) clock.blurr->setActive(true);
  if (clock.exitbtn) clock.exitbtn->setActive(true);
  if (auto* sound = ld::findObjectOfType<AudioManager>()) {
    sound->Pause("ingamemusic");
    sound->play("Victory");
  }
}
