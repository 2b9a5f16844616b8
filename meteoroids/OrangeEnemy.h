#pragma once
// The orange meteoroid: reloads in a short flash; a solid shooting star kills it too.
#include "meteoroids/FiringMeteoroid.h"

/// The orange meteoroid (pool "Orange"); fires orange projectiles.
class OrangeEnemy : public FiringMeteoroid<OrangeEnemy> {
  LD_COMPONENT(OrangeEnemy)
 public:
  OrangeEnemy() { shootDelay = 0; }  // no default countdown: the scene gives one
  ld::Color EnemyOrangeReload{};     ///< tint while reloading (scene)

  static constexpr MeteoroidTraits kTraits{.shotPool = "Orange",
                                           .stopsWhilePaused = false,
                                           .lineOfFire = true,
                                           .reloadTintAt = 0.2,
                                           .phasesWhileReloading = false,
                                           .approach = Approach::Ramped,
                                           .ramp = 8,
                                           .keepsApart = true,
                                           .looksAhead = false,
                                           .diesOnPlayerAndBorder = true,
                                           .solidShootingStarKills = true,
                                           .soundInDeath = false,
                                           .shootingStarSound = true,
                                           .power = PowerId::Orange,
                                           .logsDraw = true};

  /// Describes the fields for scene files: the shared ones with the reload tint, then its own.
  void describe(ld::FieldList& f) override;
  /// The tint shown while reloading.
  ld::Color reloadTint() const { return EnemyOrangeReload; }
  /// The orange power-up drop draw.
  void spawnPowerOrange() { dropPowerUp(); }
};
