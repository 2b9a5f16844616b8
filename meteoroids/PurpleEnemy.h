#pragma once
// The purple meteoroid: translucent and intangible while it reloads; sidesteps on its look-ahead.
#include "meteoroids/MeteoroidCore.h"

/// The purple meteoroid (pool "Purple"); its reload tint keeps the name EnemyRedReload.
class PurpleEnemy : public MeteoroidCore<PurpleEnemy> {
  LD_COMPONENT(PurpleEnemy)
 public:
  bool canshoot = true;                     ///< false after the ray last met another meteoroid
  float distancebtwbody = 0;                ///< distance to Playerposition, refreshed every frame
  float shootDelay = 4;                     ///< value the firing countdown starts from
  float repelRange = 0;                     ///< a neighbour this close pushes it away (scene)
  float repelAmount = 3;                    ///< strength of that push
  float timeLeft = 0;                       ///< the firing countdown
  float moveSpeed = 3;                      ///< top speed, units per second
  float MaxProjectileRange = 0;             ///< aims and fires only this close (scene)
  float MaxDistanceRange = 0;               ///< withdrawn beyond this distance (scene)
  float StoppingDistance = 0;               ///< stops closing in here (scene)
  float RetreatDistance = 0;                ///< backs off closer than this (scene)
  bool Isahead = false;                     ///< look-ahead flag that suspends the countdown
  float Fracc = 0;                          ///< approach speed ramp
  float Revacc = 0;                         ///< retreat speed ramp
  ld::SpriteRenderer* renderer = nullptr;   ///< the sprite of its own object (set-up)
  ld::GameObject* shotpoint = nullptr;      ///< where shots leave (scene)
  ld::GameObject* skin = nullptr;           ///< child with the tinted sprite (scene)
  ld::Vec2 direction{};                     ///< unit vector to Playerposition, every physics step
  ld::Rigidbody2D* rgbdy = nullptr;         ///< own body (set-up)
  ld::Vec2 Playerposition{};                ///< the star's position as last read
  ld::Color EnemyRedReload{};               ///< tint while reloading (scene)
  ld::Color Default{};                      ///< normal tint (scene)
  Helper* helper = nullptr;                 ///< shared game state (set-up)
  ld::SpriteRenderer* sr = nullptr;         ///< the tinted sprite (set-up)
  ld::RaycastHit raycast{};                 ///< the last line-of-fire ray
  ld::Color color{};                        ///< that sprite's material colour as read at set-up
  CameraShake* camerShake = nullptr;        ///< camera shake (set-up)
  ld::GameObject* destroyeffect = nullptr;  ///< explosion template (scene)
  ld::GameObject* Rippleeffect = nullptr;   ///< ripple template (scene)

  static constexpr MeteoroidTraits kTraits{
      .shotPool = "Purple", .stopsWhilePaused = false, .lineOfFire = true, .reloadTintAt = 2,
      .phasesWhileReloading = true, .approach = Approach::Ramped, .ramp = 8, .keepsApart = true,
      .looksAhead = true, .diesOnPlayerAndBorder = true, .solidShootingStarKills = false,
      .soundInDeath = true, .shootingStarSound = false, .pickup = &Helper::PowerUpPurple,
      .powerType = "PurplePowerUp", .logsDraw = true};

  /// Describes the fields and named handlers for scene files.
  void Describe(ld::FieldList& f) override;
  /// The tint shown while reloading.
  ld::Color reloadTint() const { return EnemyRedReload; }

  /// Set-up; runs on the first frame and on every activation.
  void ObjectInitialize() { setUp(); }
  /// The countdown with the line-of-fire ray; once per frame while the star is in range.
  void Fire() { fire(); }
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
  /// The purple power-up drop draw.
  void spawnPowerPurple() { meteoroid::DropPowerUp(kTraits, helper, gameObject()); }
  /// Deactivates the meteoroid.
  void Destroy() { gameObject().SetActive(false); }
};
