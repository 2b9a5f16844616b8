#pragma once
// The meteoroid pools (by pool tag), the charge points and the shooting stars: made once on the
// keeper's first frame, then only handed out (a taker activates) and given back (deactivated).
#include <string>
#include <vector>

#include "platform/object.h"

/// Keeper of the meteoroid pools, the charge points and the shooting stars.
class ObjectPooler : public ld::Behaviour {
  LD_COMPONENT(ObjectPooler)
 public:
  /// One meteoroid pool.
  struct Pool {
    std::string tag;
    ld::GameObject* templateObject = nullptr;
    int size = 0;
    bool WillGrow = false;
    std::vector<ld::GameObject*> PooledObjects;
    void Describe(ld::FieldList& f);
  };
  int sizeChargeParticles = 0;
  int sizeshootingstar = 0;
  ld::GameObject* chargePointTemplate = nullptr;
  ld::GameObject* shootingstar = nullptr;
  std::vector<Pool> pools;
  std::vector<ld::GameObject*> PooledChargeParticlesObjects;
  std::vector<ld::GameObject*> PooledshootingstarObjects;

  /// The keeper of the play scene, published at creation.
  static inline ObjectPooler* Instance = nullptr;

  void Describe(ld::FieldList& f) override;
  void onCreate() override;
  void onFirstFrame() override;
  ~ObjectPooler() override;

  /// The copy at `pos` of the first pool tagged `tag`, active or not; null when no such pool.
  ld::GameObject* SendEnemy(const std::string& tag, int pos);
  /// The first free charge point, or null.
  ld::GameObject* SpawnPoints();
  /// The first free shooting star, or null (logs each copy examined).
  ld::GameObject* Spawnstar();
  /// Lookup with growth over the meteoroid pools.
  ld::GameObject* SpawnObjects(const std::string& tag);
};
