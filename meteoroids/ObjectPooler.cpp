// The meteoroid pools, the charge points and the shooting stars.
#include "meteoroids/ObjectPooler.h"

#include <charconv>
#include <string_view>

#include "meteoroids/PoolLookup.h"
#include "platform/runtime.h"

void ObjectPooler::Pool::describe(ld::FieldList& f) { pooling::DescribePool(*this, f); }

void ObjectPooler::describe(ld::FieldList& f) {
  f.add("sizeChargeParticles", sizeChargeParticles);
  f.add("sizeshootingstar", sizeshootingstar);
  f.add("chargePointTemplate", chargePointTemplate);
  f.add("shootingstar", shootingstar);
  f.records("pools", pools);
  f.add("PooledChargeParticlesObjects", PooledChargeParticlesObjects);
  f.add("PooledshootingstarObjects", PooledshootingstarObjects);
}

void ObjectPooler::onCreate() { Instance = this; }

ObjectPooler::~ObjectPooler() {
  // A keeper created later has already replaced Instance, so only the pointer to this object is
  // cleared; clearing it blindly would unpublish the newer keeper.
  if (Instance == this) Instance = nullptr;
}

// Copies are appended to the lists, so a second run would add a second set. A size of zero or a
// missing template simply adds nothing.
void ObjectPooler::onFirstFrame() {
  ld::Scene& scene = *gameObject().scene();
  for (int i = 0; i < sizeChargeParticles; ++i)
    if (auto* c = pooling::MakeInactiveCopy(scene, chargePointTemplate))
      PooledChargeParticlesObjects.push_back(c);
  pooling::FillPools(scene, pools);
  for (int i = 0; i < sizeshootingstar; ++i)
    if (auto* c = pooling::MakeInactiveCopy(scene, shootingstar)) PooledshootingstarObjects.push_back(c);
}

// Unlike SpawnObjects, this neither checks whether the copy is active nor grows the pool, and it
// stops at the first pool with the tag, even when a later one is larger. With three copies,
// positions 0 to 2 answer and 3 gives null.
ld::GameObject* ObjectPooler::SendEnemy(const std::string& tag, int pos) {
  if (tag.empty()) return nullptr;
  for (Pool& p : pools) {
    if (p.tag != tag) continue;
    // Callers stay below the pool's size; anything else answers none rather than reading past the end.
    if (pos < 0 || pos >= static_cast<int>(p.PooledObjects.size())) return nullptr;
    return p.PooledObjects[pos];
  }
  return nullptr;
}

ld::GameObject* ObjectPooler::SpawnPoints() { return pooling::FirstFree(PooledChargeParticlesObjects); }

ld::GameObject* ObjectPooler::Spawnstar() {
  // Written for every copy examined, each frame a star is due: formatted in place, not on the heap.
  constexpr std::string_view kLine = "PooledshootingstarObjects star";
  // A 64-bit size has at most 20 digits, so 24 spare characters hold the number and to_chars
  // cannot run out of room.
  char line[kLine.size() + 24];
  kLine.copy(line, kLine.size());
  const char* end =
      std::to_chars(line + kLine.size(), line + sizeof line, PooledshootingstarObjects.size()).ptr;
  const std::string_view text(line, static_cast<std::size_t>(end - line));
  for (ld::GameObject* star : PooledshootingstarObjects) {
    // The number is the list's size, not the copy's index: with five stars and the first two out,
    // the same text ending in "star5" is written three times before "sending star".
    ld::Log::write(text);
    if (star && !star->activeSelf()) {
      ld::Log::write("sending star");
      return star;
    }
  }
  return nullptr;
}

// The copy comes back inactive, so the caller must activate it before asking again, or the same
// one is returned.
ld::GameObject* ObjectPooler::SpawnObjects(const std::string& tag) {
  return pooling::SpawnWithGrowth(*gameObject().scene(), pools, tag);
}
