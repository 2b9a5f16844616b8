// Filling the arena only through what the game itself does: the spawner's queue for the
// meteoroids, the pools and shot points for the projectiles, the purple power for the ghost.
#include "bench/busy_arena.h"

#include "core/Helper.h"
#include "energy/Progress.h"
#include "levels/Score.h"
#include "levels/SpawnerManager.h"
#include "meteoroids/ObjectPooler.h"
#include "meteoroids/ProjectilePooler.h"
#include "platform/object.h"
#include "platform/runtime.h"
#include "platform/scene.h"
#include "powerups/UIController.h"

namespace ldbench {

namespace {
// The clock value at which the last level applies, and a value safely inside it.
constexpr float kLastLevelStart = 60.5f;
constexpr float kInsideLastLevel = 59.5f;
constexpr float kVictoryMargin = 5;
// The spawner's own area for new meteoroids.
constexpr int kMinX = -9, kEndX = 9, kMinY = -5, kEndY = 5;
// Free copies left in each pool for the meteoroids' own shots, so the pools do not grow for
// ever under the bench's launches.
constexpr int kSpareShots = 2;
constexpr const char* kStarShots = "PlayerCyanProjectiles";

ld::GameObject* ShotPointOf(ld::GameObject& o) {
  for (ld::GameObject* c : o.children())
    if (c->name == "ShotPoint") return c;
  return &o;
}
}  // namespace

BusyArena::BusyArena(unsigned seed, int scale) {
  session_.setSeed(seed);
  session_.setScenesDir(std::string(LD_BUILD_DIR) + "/scenes");  // the copy this build was made with
  session_.runtimeOptions().headless = true;
  if (!session_.start(1, error_)) return;
  session_.frames(30);  // pools fill and the first level applies on the first frames
  if (!Score::instance || !SpawnerManager::instance || !ObjectPooler::Instance ||
      !ProjectilePooler::Instance || !Helper::instance) {
    error_ = "the play scene lacks its clock, spawner, pools or Helper";
    return;
  }
  Score::instance->StartTime = kLastLevelStart;
  session_.frames(1);  // the last level fills the spawner's queue
  auto* controls = session_.rt().scene().findObjectOfType<UIController>();
  if (!controls) {
    error_ = "the play scene has no power controls";
    return;
  }
  controls->PurplePower();
  multiply(scale);
  bringInQueuedMeteoroids();
  launchIdleShots();
  session_.frames(1);
}

// Copies made the way effects are: of the scene's own copies, so each copy is set up by its own
// hooks like the original was.
void BusyArena::multiply(int scale) {
  ld::Scene& scene = session_.rt().scene();
  std::vector<std::size_t> sizes;
  for (ProjectilePooler::ProjectilePool& pool : ProjectilePooler::Instance->pools)
    sizes.push_back(pool.PooledObjects.size());
  for (int k = 1; k < scale; ++k) {
    if (SpawnerManager::instance)
      for (ld::GameObject* m : SpawnerManager::instance->ToSpawnEnemies)
        if (m) {
          ld::GameObject* copy = scene.instantiate(m, m->transform().position(), 0);
          copy->setActive(false);
          extraMeteoroids_.push_back(copy);
        }
    for (std::size_t p = 0; p < sizes.size(); ++p) {
      ProjectilePooler::ProjectilePool& pool = ProjectilePooler::Instance->pools[p];
      for (std::size_t i = 0; i < sizes[p]; ++i) {
        ld::GameObject* copy = scene.instantiate(pool.PooledObjects[i], {}, 0);
        copy->setActive(false);
        pool.PooledObjects.push_back(copy);
      }
    }
  }
}

// As the spawner does for each slot of its queue, only without waiting for the marker: popped
// meteoroids come straight back, so twenty (times the scale) stay in play.
void BusyArena::bringInQueuedMeteoroids() {
  if (!SpawnerManager::instance) return;
  std::vector<ld::GameObject*>& queue = SpawnerManager::instance->ToSpawnEnemies;
  for (std::size_t i = 0; i < queue.size() + extraMeteoroids_.size(); ++i) {
    ld::GameObject* m = i < queue.size() ? queue[i] : extraMeteoroids_[i - queue.size()];
    if (!m || m->activeSelf()) continue;
    m->transform().setPosition(
        {float(ld::Rand::range(kMinX, kEndX)), float(ld::Rand::range(kMinY, kEndY)), 0});
    m->transform().setRotation(0);
    m->setActive(true);
  }
}

void BusyArena::launchIdleShots() {
  shooters_.clear();
  if (!ProjectilePooler::Instance) return;
  if (Helper::instance)
    for (ld::GameObject* e : Helper::instance->Enemies)
      if (e && e->activeInHierarchy()) shooters_.push_back(e);
  ld::GameObject* star = ld::findWithTag("Player");
  for (ProjectilePooler::ProjectilePool& pool : ProjectilePooler::Instance->pools) {
    const bool fromStar = pool.tag == kStarShots;
    if (!fromStar && shooters_.empty()) continue;
    if (fromStar && !star) continue;
    int idle = 0;
    for (ld::GameObject* shot : pool.PooledObjects) idle += shot && !shot->activeSelf();
    for (ld::GameObject* shot : pool.PooledObjects) {
      if (idle <= kSpareShots) break;
      if (!shot || shot->activeSelf()) continue;
      --idle;
      ld::GameObject& from = fromStar ? *star : *shooters_[size_t(ld::Rand::range(0, int(shooters_.size())))];
      ld::GameObject* point = ShotPointOf(from);
      shot->transform().setPosition(point->transform().position());
      shot->transform().setRotation(fromStar ? ld::Rand::range(0.0f, 360.0f) : point->transform().rotation());
      shot->setActive(true);
    }
  }
}

// The clock would end the run in victory and the glow would run out with no one collecting
// charge points (a ghost cannot): both are held where the last level keeps going.
void BusyArena::keepInLastLevel() {
  if (Score::instance && Score::instance->StartTime < kVictoryMargin)
    Score::instance->StartTime = kInsideLastLevel;
  if (Progress::instance && Progress::instance->Charge < Progress::instance->MaxCharge / 2)
    Progress::instance->ResetProgress();
}

void BusyArena::topUp() {
  keepInLastLevel();
  bringInQueuedMeteoroids();
  launchIdleShots();
}

void BusyArena::frame() {
  topUp();
  session_.frames(1);
}

bool BusyArena::starInPlay() {
  ld::GameObject* star = session_.rt().hasScene() ? session_.rt().scene().findWithTag("Player") : nullptr;
  return star && Helper::instance && !Helper::instance->IsPlayerDead;
}

int BusyArena::meteoroidsInPlay() const {
  int n = 0;
  for (ld::GameObject* m : extraMeteoroids_) n += m && m->activeSelf();
  if (!ObjectPooler::Instance) return n;
  for (const ObjectPooler::Pool& pool : ObjectPooler::Instance->pools)
    for (ld::GameObject* m : pool.PooledObjects) n += m && m->activeSelf();
  return n;
}

int BusyArena::projectilesInPlay() const {
  int n = 0;
  if (!ProjectilePooler::Instance) return n;
  for (const ProjectilePooler::ProjectilePool& pool : ProjectilePooler::Instance->pools)
    for (ld::GameObject* s : pool.PooledObjects) n += s && s->activeSelf();
  return n;
}

}  // namespace ldbench
