#pragma once
// The orange shot, of the orange meteoroid and the star's orange volleys: 1.2 s per flight.
#include "meteoroids/ProjectileFlight.h"

/// An orange projectile (pool "Orange").
class OrangeProjectile : public ProjectileFlight<OrangeProjectile> {
  LD_COMPONENT(OrangeProjectile)
 public:
  ld::GameObject* destroyeffcprojectile = nullptr;  ///< fizzle when the lifetime runs out (scene)

  static constexpr ProjectileTraits kTraits{
      .lifetimeAtLaunch = 1.2f, .killsStar = true, .reboundsAtBorder = false};

  /// Describes the fields for scene files.
  void describe(ld::FieldList& f) override;
  /// The fizzle template shown at expiry.
  ld::GameObject* expiryEffect() const { return destroyeffcprojectile; }
};
