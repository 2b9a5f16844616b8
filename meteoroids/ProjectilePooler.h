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
    std::string tag;                             ///< the pool tag callers ask for ("Red", ...)
    ld::GameObject* templateObject = nullptr;    ///< what the copies are made from (scene)
    int size = 0;                                ///< copies made on the first frame
    bool WillGrow = false;                       ///< SpawnObjects may add a copy when all are out
    std::vector<ld::GameObject*> PooledObjects;  ///< the copies, in creation order
    /// Describes the record's fields for scene files.
    void describe(ld::FieldList& f);
  };
  std::vector<ProjectilePool> pools;  ///< the projectile pools (scene)

  /// The keeper of the play scene, published at creation.
  static inline ProjectilePooler* Instance = nullptr;

  /// Describes the pools for scene files.
  void describe(ld::FieldList& f) override;
  /// Publishes `Instance`.
  void onCreate() override;
  /// Makes every pool's copies.
  void onFirstFrame() override;
  /// Withdraws `Instance` if it is this one.
  ~ProjectilePooler() override;

  /// Lookup with growth: the first free copy of the first matching pool (growing if allowed).
  ld::GameObject* SpawnObjects(const std::string& tag);
};
