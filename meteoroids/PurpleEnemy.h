#pragma once
// The purple meteoroid: translucent and intangible while it reloads; sidesteps on its look-ahead.
#include "meteoroids/FiringMeteoroid.h"

/// The purple meteoroid (pool "Purple"); its reload tint keeps the name EnemyRedReload.
class PurpleEnemy : public FiringMeteoroid<PurpleEnemy> {
  LD_COMPONENT(PurpleEnemy)
 public:
  ld::SpriteRenderer* renderer = nullptr;  ///< the sprite of its own object (set-up)
  ld::Color color{};                       ///< that sprite's material colour as read at set-up
  ld::Color EnemyRedReload{};              ///< tint while reloading (scene)

  static constexpr MeteoroidTraits kTraits{.shotPool = "Purple",
                                           .stopsWhilePaused = false,
                                           .lineOfFire = true,
                                           .reloadTintAt = 2,
                                           .phasesWhileReloading = true,
                                           .approach = Approach::Ramped,
                                           .ramp = 8,
                                           .keepsApart = true,
                                           .looksAhead = true,
                                           .diesOnPlayerAndBorder = true,
                                           .solidShootingStarKills = false,
                                           .soundInDeath = true,
                                           .shootingStarSound = false,
                                           .power = PowerId::Purple,
                                           .logsDraw = true};

  /// Describes the fields for scene files: the shared ones with the reload tint, then its own.
  void describe(ld::FieldList& f) override;
  /// The tint shown while reloading.
  ld::Color reloadTint() const { return EnemyRedReload; }
  /// The purple power-up drop draw.
  void spawnPowerPurple() { dropPowerUp(); }
};
