// Drops a pooled shooting star at a random column, then waits out the pause before the next.
#include "energy/ShootingStarSpawner.h"

#include "meteoroids/ObjectPooler.h"
#include "platform/runtime.h"

namespace {
constexpr int kFirstColumn = -9;
constexpr int kPastLastColumn = 9;  // columns -9 to 8
constexpr float kDropHeight = 15;
}  // namespace

void ShootingStarSpawner::describe(ld::FieldList& f) {
  f.add("canSpawn", canSpawn);
  f.add("canspawninit", canspawninit);
  f.add("RandomPositionX", RandomPositionX);
  f.add("dealysecStarspawn", dealysecStarspawn);
}

void ShootingStarSpawner::onCreate() {
  instance = this;
  canSpawn = false;
  canspawninit = true;
}

void ShootingStarSpawner::onFrame() {
  if (canSpawn && canspawninit) startCoroutine(dropAttempt());
}

ld::Routine ShootingStarSpawner::dropAttempt() {
  RandomPositionX = ld::Rand::range(kFirstColumn, kPastLastColumn);
  ld::GameObject* star = ObjectPooler::Instance ? ObjectPooler::Instance->Spawnstar() : nullptr;
  if (!star) {
    // No pause is waiting now, so the next frame tries again.
    ld::Log::write("No star");
  } else {
    star->transform().setPosition({static_cast<float>(RandomPositionX), kDropHeight, 0});
    star->transform().setRotation(0);
    star->setActive(true);
    ld::Log::write("starr!!");
    canspawninit = false;
  }
  co_await ld::WaitSeconds{dealysecStarspawn};
  canspawninit = true;
}

ShootingStarSpawner::~ShootingStarSpawner() {
  if (instance == this) instance = nullptr;
}
