#pragma once
// The red meteoroid: faces the star, holds its distance, fires red projectiles.
#include "meteoroids/FiringMeteoroid.h"

/// The red meteoroid (pool "Red"); its per-frame step also stops while the game is paused.
class EnemyRed : public FiringMeteoroid<EnemyRed> {
  LD_COMPONENT(EnemyRed)
 public:
  ld::Color EnemyRedReload{};  ///< tint while reloading (scene)

  static constexpr MeteoroidTraits kTraits{.shotPool = "Red",
                                           .stopsWhilePaused = true,
                                           .lineOfFire = true,
                                           .reloadTintAt = 1,
                                           .phasesWhileReloading = false,
                                           .approach = Approach::Ramped,
                                           .ramp = 8,
                                           .keepsApart = true,
                                           .looksAhead = false,
                                           .diesOnPlayerAndBorder = true,
                                           .solidShootingStarKills = false,
                                           .soundInDeath = false,
                                           .shootingStarSound = true,
                                           .power = PowerId::Red,
                                           .logsDraw = false};

  /// Describes the fields for scene files: the shared ones with the reload tint, then its own.
  void describe(ld::FieldList& f) override;
  /// The tint shown while reloading.
  ld::Color reloadTint() const { return EnemyRedReload; }
  /// The red power-up drop draw.
  void spawnPowerRed() { dropPowerUp(); }
};
