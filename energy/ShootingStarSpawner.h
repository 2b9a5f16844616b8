#pragma once
// Shooting stars in play, and the menu's decorative star field.
#include <vector>

#include "platform/object.h"

/// Drops pooled shooting stars at random columns while switched on.
class ShootingStarSpawner : public ld::Behaviour {
  LD_COMPONENT(ShootingStarSpawner)
 public:
  bool canSpawn = false;        ///< switched on by the level schedule from the third level
  bool canspawninit = true;     ///< no drop is waiting out its pause
  int RandomPositionX = 0;      ///< the column of the last drop attempt
  float dealysecStarspawn = 5;  ///< the pause after each drop attempt, game seconds (levels set it)

  /// The scene's spawner, published at creation.
  static inline ShootingStarSpawner* instance = nullptr;

  /// Describes the four fields for scene files.
  void describe(ld::FieldList& f) override;
  /// Publishes `instance`.
  void onCreate() override;
  /// Starts a drop attempt while switched on and no pause is running.
  void onFrame() override;
  /// Withdraws `instance` if it is this one.
  ~ShootingStarSpawner() override;
  /// One drop attempt.
  ld::Routine dropAttempt();
};
