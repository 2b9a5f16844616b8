// The projectile pools: meteoroid shots, time bombs and the star's volleys.
#include "meteoroids/ProjectilePooler.h"

#include "meteoroids/PoolLookup.h"

void ProjectilePooler::ProjectilePool::describe(ld::FieldList& f) { pooling::DescribePool(*this, f); }

void ProjectilePooler::describe(ld::FieldList& f) { f.records("pools", pools); }

void ProjectilePooler::onCreate() { Instance = this; }

ProjectilePooler::~ProjectilePooler() {
  if (Instance == this) Instance = nullptr;
}

// A pool without a template is logged and skipped, leaving the others to fill.
void ProjectilePooler::onFirstFrame() { pooling::FillPools(*gameObject().scene(), pools); }

// Growth adds one copy per call, and only when no copy is free; a pool that may not grow passes
// the search to later pools with the same tag.
ld::GameObject* ProjectilePooler::SpawnObjects(const std::string& tag) {
  return pooling::SpawnWithGrowth(*gameObject().scene(), pools, tag);
}
