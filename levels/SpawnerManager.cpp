// The wave spawner: one queue slot has its turn per announcement; a slot whose meteoroid is
// still in the arena lets its turn pass.
#include "levels/SpawnerManager.h"

#include <string>

#include "meteoroids/ObjectPooler.h"
#include "platform/runtime.h"
#include "platform/settings.h"
#include "powerups/Powers.h"

namespace {
constexpr std::size_t kQueueSize = 20;
// Spawn area in whole world units; the upper bounds are never drawn.
constexpr int kMinX = -9, kEndX = 9;
constexpr int kMinY = -5, kEndY = 5;
// Stored score that counts as "no previous run".
constexpr int kNoPreviousScore = 600;
}  // namespace

void SpawnerManager::describe(ld::FieldList& f) {
  f.add("BluePowerUp", BluePowerUp);
  f.add("YellowPowerUp", YellowPowerUp);
  f.add("CyanPowerUp", CyanPowerUp);
  f.add("PurplePowerUp", PurplePowerUp);
  f.add("OrangePowerUp", OrangePowerUp);
  f.add("SpawnInfo", SpawnInfo);
  f.add("RandomPositionX", RandomPositionX);
  f.add("RandomPositionY", RandomPositionY);
  f.add("loopNo", loopNo);
  f.add("Delaytime", Delaytime);
  f.add("Canposition", Canposition);
  f.add("Spawn", Spawn);
  f.add("ToSpawnEnemies", ToSpawnEnemies);
}

void SpawnerManager::onCreate() { instance = this; }

SpawnerManager::~SpawnerManager() {
  if (instance == this) instance = nullptr;
}

void SpawnerManager::onFirstFrame() {
  ToSpawnEnemies.clear();
  ToSpawnEnemies.reserve(kQueueSize + 1);

  // The previous run's score grants the pickups of every colour it reached; thresholds are the
  // clock values at which those colours first come in.
  const int previous = ld::Prefs::getInt("Score", kNoPreviousScore);
  struct Grant {
    int below;
    ld::GameObject* pickup;
  };
  const Grant grants[] = {{460, BluePowerUp},
                          {380, YellowPowerUp},
                          {300, CyanPowerUp},
                          {220, OrangePowerUp},
                          {100, PurplePowerUp}};
  for (const Grant& g : grants) {
    if (previous >= g.below) break;
    if (g.pickup && !g.pickup->activeSelf()) g.pickup->setActive(true);
  }
}

void SpawnerManager::onPhysicsStep() {
  if (Canposition) startCoroutine(SpawnPosition());
  if (ToSpawnEnemies.size() != kQueueSize) return;
  if (loopNo >= static_cast<int>(kQueueSize) || loopNo < 0) loopNo = 0;
  if (!Spawn) return;

  ld::GameObject* next = ToSpawnEnemies[static_cast<std::size_t>(loopNo)];
  // An empty slot (a pool short of copies) is passed over like a meteoroid still in play.
  if (next && !next->activeSelf()) {
    next->transform().setPosition(
        {static_cast<float>(RandomPositionX), static_cast<float>(RandomPositionY), 0});
    next->transform().setRotation(0);
    next->setActive(true);
    if (SpawnInfo) SpawnInfo->setActive(false);
  }
  Canposition = true;
  Spawn = false;
  ++loopNo;
}

ld::Routine SpawnerManager::SpawnPosition() {
  RandomPositionX = ld::Rand::range(kMinX, kEndX);
  RandomPositionY = ld::Rand::range(kMinY, kEndY);
  if (SpawnInfo) {
    SpawnInfo->transform().setPosition(
        {static_cast<float>(RandomPositionX), static_cast<float>(RandomPositionY), 0});
    SpawnInfo->transform().setRotation(0);
    SpawnInfo->setActive(true);
  }
  Canposition = false;
  co_await ld::WaitSeconds{Delaytime};
  Spawn = true;
}

namespace {
// A short pool is reported once per colour, not on every frame its level is applied.
const SpawnerManager* gReportedBy = nullptr;
unsigned gReportedTags = 0;

void Append(SpawnerManager& s, PowerId colour, int count) {
  const std::string tag = PowerOf(colour).poolTag;
  const unsigned tagBit = 1u << static_cast<unsigned>(colour);
  ObjectPooler* pools = ObjectPooler::Instance;
  for (int pos = 0; pos < count; ++pos) {
    ld::GameObject* o = pools ? pools->SendEnemy(tag, pos) : nullptr;
    if (!o) {
      if (gReportedBy != &s) {
        gReportedBy = &s;
        gReportedTags = 0;
      }
      if (!(gReportedTags & tagBit)) {
        gReportedTags |= tagBit;
        ld::Log::write("SpawnerManager: pool \"" + tag + "\" has no meteoroid " + std::to_string(pos));
      }
    }
    // The slot is kept even when empty so the queue stays twenty long and the others still spawn.
    s.ToSpawnEnemies.push_back(o);
  }
}
}  // namespace

void SpawnerManager::GetEnemies(PowerId colour, int Size) { Append(*this, colour, Size); }
void SpawnerManager::GetRedEnemies(int Size) { GetEnemies(PowerId::Red, Size); }
void SpawnerManager::GetBlueEnemies(int Size) { GetEnemies(PowerId::Blue, Size); }
void SpawnerManager::GetYellowEnemies(int Size) { GetEnemies(PowerId::Yellow, Size); }
void SpawnerManager::GetCyanEnemies(int Size) { GetEnemies(PowerId::Cyan, Size); }
void SpawnerManager::GetOrangeEnemies(int Size) { GetEnemies(PowerId::Orange, Size); }
void SpawnerManager::GetPurpleEnemies(int Size) { GetEnemies(PowerId::Purple, Size); }
