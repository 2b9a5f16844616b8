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
    std::string tag;                             ///< the pool tag callers ask for ("Red", ...)
    ld::GameObject* templateObject = nullptr;    ///< what the copies are made from (scene)
    int size = 0;                                ///< copies made on the first frame
    bool WillGrow = false;                       ///< SpawnObjects may add a copy when all are out
    std::vector<ld::GameObject*> PooledObjects;  ///< the copies, in creation order
    /// Describes the record's fields for scene files.
    void describe(ld::FieldList& f);
  };
  int sizeChargeParticles = 0;                                ///< charge points made on the first frame
  int sizeshootingstar = 0;                                   ///< shooting stars made on the first frame
  ld::GameObject* chargePointTemplate = nullptr;              ///< the charge point's template (scene)
  ld::GameObject* shootingstar = nullptr;                     ///< the shooting star's template (scene)
  std::vector<Pool> pools;                                    ///< the meteoroid pools (scene)
  std::vector<ld::GameObject*> PooledChargeParticlesObjects;  ///< the charge points
  std::vector<ld::GameObject*> PooledshootingstarObjects;     ///< the shooting stars

  /// The keeper of the play scene, published at creation.
  static inline ObjectPooler* Instance = nullptr;

  /// Describes the pools and sizes for scene files.
  void describe(ld::FieldList& f) override;
  /// Publishes `Instance`.
  void onCreate() override;
  /// Makes every copy: charge points, the meteoroid pools, then the shooting stars.
  void onFirstFrame() override;
  /// Withdraws `Instance` if it is this one.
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
