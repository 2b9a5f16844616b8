#pragma once
// The red meteoroid's shot: its scene lifetime runs down across all its flights.
#include "meteoroids/ProjectileFlight.h"

/// A red projectile (pool "Red").
class ProjectileRed : public ProjectileFlight<ProjectileRed> {
  LD_COMPONENT(ProjectileRed)
 public:
  ld::GameObject* destroyeffcprojectile = nullptr;  ///< fizzle when the lifetime runs out (scene)

  static constexpr ProjectileTraits kTraits{
      .lifetimeAtLaunch = -1, .killsStar = false, .reboundsAtBorder = false};

  /// Describes the fields for scene files.
  void describe(ld::FieldList& f) override;
  /// The fizzle template shown at expiry.
  ld::GameObject* expiryEffect() const { return destroyeffcprojectile; }
};
