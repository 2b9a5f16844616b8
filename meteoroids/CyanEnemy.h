#pragma once
// The cyan meteoroid: lays time bombs, moves at constant speed, casts no ray.
#include "meteoroids/MeteoroidCore.h"

/// The cyan meteoroid (pool "Cyan"); its own sprite carries the tint.
class CyanEnemy : public MeteoroidCore<CyanEnemy> {
  LD_COMPONENT(CyanEnemy)
 public:
  ld::GameObject* shotpoint = nullptr;      ///< where shots leave (scene)
  float distancebtwbody = 0;                ///< distance to Playerposition, refreshed every frame
  ld::Vec2 direction{};                     ///< unit vector to Playerposition, every physics step
  ld::Rigidbody2D* rgbdy = nullptr;         ///< own body (set-up)
  ld::Vec2 Playerposition{};                ///< the star's position as last read
  ld::Color EnemyYellowReload{};            ///< tint while reloading (scene)
  ld::Color Default{};                      ///< normal tint (scene)
  float shootDelay = 4;                     ///< value the firing countdown starts from
  float repelRange = 0;                     ///< a neighbour this close pushes it away (scene)
  float repelAmount = 1;                    ///< strength of that push
  float timeLeft = 0;                       ///< the firing countdown
  float moveSpeed = 3;                      ///< top speed, units per second
  float MaxProjectileRange = 0;             ///< aims and fires only this close (scene)
  float MaxDistanceRange = 0;               ///< withdrawn beyond this distance (scene)
  float StoppingDistance = 0;               ///< stops closing in here (scene)
  float RetreatDistance = 0;                ///< backs off closer than this (scene)
  Helper* helper = nullptr;                 ///< shared game state (set-up)
  CameraShake* camerShake = nullptr;        ///< camera shake (set-up)
  ld::GameObject* destroyeffect = nullptr;  ///< explosion template (scene)
  ld::GameObject* Rippleeffect = nullptr;   ///< ripple template (scene)
  ld::SpriteRenderer* sr = nullptr;         ///< the sprite of its own object (set-up)

  static constexpr MeteoroidTraits kTraits{.shotPool = "Cyan",
                                           .stopsWhilePaused = false,
                                           .lineOfFire = false,
                                           .reloadTintAt = 1.5,
                                           .phasesWhileReloading = false,
                                           .approach = Approach::Constant,
                                           .ramp = 0,
                                           .keepsApart = true,
                                           .looksAhead = false,
                                           .diesOnPlayerAndBorder = true,
                                           .solidShootingStarKills = false,
                                           .soundInDeath = false,
                                           .shootingStarSound = true,
                                           .power = PowerId::Cyan,
                                           .logsDraw = true};

  /// Describes the fields and named handlers for scene files.
  void describe(ld::FieldList& f) override;
  /// The tint shown while reloading.
  ld::Color reloadTint() const { return EnemyYellowReload; }

  /// Set-up; runs on the first frame and on every activation.
  void ObjectInitialize() { setUp(); }
  /// The countdown to the next time bomb; once per frame while the star is in range.
  void EnemyProjectile() { fire(); }
  /// Launches one shot from the shot point.
  void ProjectileSpawn() { meteoroid::SpawnShot(kTraits.shotPool, shotpoint, gameObject()); }
  /// Turning and the distance bands; once per physics step.
  void EnemyMovement() { move(); }
  /// Keeping apart from the other meteoroids; once per physics step.
  void MoveRegular() { keepApart(); }
  /// The meteoroid's death: effects, back to the pool, camera shake.
  void DestroyProjectile() { die(); }
  /// Leaves up to four charge points where it died.
  void SpawnChargePoints() { meteoroid::LeaveChargePoints(gameObject()); }
  /// The cyan power-up drop draw.
  void spawnPowerCyan() { meteoroid::DropPowerUp(kTraits, helper, gameObject()); }
  /// Deactivates the meteoroid.
  void Destroy() { gameObject().setActive(false); }
};
