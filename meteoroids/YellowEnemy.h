#pragma once
// The yellow meteoroid: never fires, rams the star with a quicker ramp and never stops.
#include "meteoroids/MeteoroidCore.h"

/// The yellow meteoroid (pool "Yellow", object tag "EnemyYellow").
class YellowEnemy : public MeteoroidCore<YellowEnemy> {
  LD_COMPONENT(YellowEnemy)
 public:
  float distancebtwbody = 0;                ///< distance to Playerposition, refreshed every frame
  float moveSpeed = 3;                      ///< top speed, units per second
  float MaxDistanceRange = 0;               ///< withdrawn beyond this distance (scene)
  float Fracc = 0;                          ///< approach speed ramp
  ld::Vec2 direction{};                     ///< unit vector to Playerposition, every physics step
  ld::Rigidbody2D* rgbdy = nullptr;         ///< own body (set-up)
  ld::Vec2 Playerposition{};                ///< the star's position as last read
  Helper* helper = nullptr;                 ///< shared game state (set-up)
  CameraShake* camerShake = nullptr;        ///< camera shake (set-up)
  ld::GameObject* destroyeffect = nullptr;  ///< explosion template (scene)
  ld::GameObject* Rippleeffect = nullptr;   ///< ripple template (scene)

  static constexpr MeteoroidTraits kTraits{.shotPool = nullptr,
                                           .stopsWhilePaused = false,
                                           .lineOfFire = false,
                                           .reloadTintAt = 0,
                                           .phasesWhileReloading = false,
                                           .approach = Approach::Ram,
                                           .ramp = 12,
                                           .keepsApart = false,
                                           .looksAhead = false,
                                           .diesOnPlayerAndBorder = false,
                                           .solidShootingStarKills = false,
                                           .soundInDeath = false,
                                           .shootingStarSound = true,
                                           .power = PowerId::Yellow,
                                           .logsDraw = true};

  /// Describes the fields and named handlers for scene files.
  void describe(ld::FieldList& f) override;
  /// Set-up; runs on the first frame and on every activation.
  void ObjectInitialize() { setUp(); }
  /// Turning and the distance bands; once per physics step.
  void EnemyMovement() { move(); }
  /// The meteoroid's death: effects, back to the pool, camera shake.
  void DestroyProjectile() { die(); }
  /// Leaves up to four charge points where it died.
  void SpawnChargePoints() { meteoroid::LeaveChargePoints(gameObject()); }
  /// The yellow power-up drop draw.
  void spawnPowerYellow() { meteoroid::DropPowerUp(kTraits, helper, gameObject()); }
  /// Deactivates the meteoroid.
  void Destroy() { gameObject().setActive(false); }
};
