#pragma once
// The blue meteoroid: a red one in blue that dies silently under a shooting star.
#include "meteoroids/FiringMeteoroid.h"

/// The blue meteoroid (pool "Blue"); fires blue projectiles.
class BlueEnemy : public FiringMeteoroid<BlueEnemy> {
  LD_COMPONENT(BlueEnemy)
 public:
  ld::Color EnemyBlueReload{};  ///< tint while reloading (scene)

  static constexpr MeteoroidTraits kTraits{.shotPool = "Blue",
                                           .stopsWhilePaused = false,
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
                                           .shootingStarSound = false,
                                           .power = PowerId::Blue,
                                           .logsDraw = true};

  /// Describes the fields for scene files: the shared ones with the reload tint, then its own.
  void describe(ld::FieldList& f) override;
  /// The tint shown while reloading.
  ld::Color reloadTint() const { return EnemyBlueReload; }
  /// The blue power-up drop draw.
  void spawnPowerBlue() { dropPowerUp(); }
};
