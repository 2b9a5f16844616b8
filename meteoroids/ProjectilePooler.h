#pragma once
// The projectile pools: meteoroid shots, time bombs and the star's volleys.
#include <string>
#include <vector>

#include "platform/object.h"

/// Keeper of the projectile pools.
class ProjectilePooler : public ld::Behaviour {
  LD_COMPONENT(ProjectilePooler)
 public:
  /// One projectile pool (the same fields as ObjectPooler::Pool).
  struct ProjectilePool {
    std::string tag;
    ld::GameObject* templateObject = nullptr;
    int size = 0;
    bool WillGrow = false;
    std::vector<ld::GameObject*> PooledObjects;
    void Describe(ld::FieldList& f);
  };
  std::vector<ProjectilePool> pools;

  /// The keeper of the play scene, published at creation.
  static inline ProjectilePooler* Instance = nullptr;

  void Describe(ld::FieldList& f) override;
  void onCreate() override;
  void onFirstFrame() override;
  ~ProjectilePooler() override;

  /// Lookup with growth: the first free copy of the first matching pool (growing if allowed).
  ld::GameObject* SpawnObjects(const std::string& tag);
};
