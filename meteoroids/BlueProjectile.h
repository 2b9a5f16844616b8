#pragma once
// The blue meteoroid's shot: bounces off the border, 2.9 s per flight.
#include "meteoroids/ProjectileFlight.h"

/// A blue projectile (pool "Blue").
class BlueProjectile : public ProjectileFlight<BlueProjectile> {
  LD_COMPONENT(BlueProjectile)
 public:
  ld::GameObject* destroyprojectileeff = nullptr;  ///< fizzle when the lifetime runs out (scene)

  static constexpr ProjectileTraits kTraits{
      .lifetimeAtLaunch = 2.9f, .killsStar = true, .reboundsAtBorder = true};

  /// Describes the fields for scene files.
  void describe(ld::FieldList& f) override;
  /// The fizzle template shown at expiry.
  ld::GameObject* expiryEffect() const { return destroyprojectileeff; }
};
