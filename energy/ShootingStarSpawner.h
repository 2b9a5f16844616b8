#pragma once
// Shooting stars in play, and the menu's decorative star field.
#include <vector>

#include "platform/object.h"

/// Drops pooled shooting stars at random columns while switched on.
class ShootingStarSpawner : public ld::Behaviour {
  LD_COMPONENT(ShootingStarSpawner)
 public:
  bool canSpawn = false;
  bool canspawninit = true;
  int RandomPositionX = 0;
  float dealysecStarspawn = 5;

  /// The scene's spawner, published at creation.
  static inline ShootingStarSpawner* instance = nullptr;

  void Describe(ld::FieldList& f) override;
  void onCreate() override;
  void onFrame() override;
  ~ShootingStarSpawner() override;
  /// One drop attempt.
  ld::Routine dropAttempt();
};
