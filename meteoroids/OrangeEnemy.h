#pragma once
// The orange meteoroid: reloads in a short flash; a solid shooting star kills it too.
#include "meteoroids/MeteoroidCore.h"

/// The orange meteoroid (pool "Orange"); fires orange projectiles.
class OrangeEnemy : public MeteoroidCore<OrangeEnemy> {
  LD_COMPONENT(OrangeEnemy)
 public:
  bool canshoot = true;                     ///< false after the ray last met another meteoroid
  float distancebtwbody = 0;                ///< distance to Playerposition, refreshed every frame
  float shootDelay = 0;                     ///< value the firing countdown starts from (no default: never fires)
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
  ld::GameObject* shotpoint = nullptr;      ///< where shots leave (scene)
  ld::GameObject* skin = nullptr;           ///< child with the tinted sprite (scene)
  ld::Vec2 direction{};                     ///< unit vector to Playerposition, every physics step
  ld::Rigidbody2D* rgbdy = nullptr;         ///< own body (set-up)
  ld::Vec2 Playerposition{};                ///< the star's position as last read
  ld::Color EnemyOrangeReload{};            ///< tint while reloading (scene)
  ld::Color Default{};                      ///< normal tint (scene)
  Helper* helper = nullptr;                 ///< shared game state (set-up)
  ld::SpriteRenderer* sr = nullptr;         ///< the tinted sprite (set-up)
  ld::RaycastHit raycast{};                 ///< the last line-of-fire ray
  CameraShake* camerShake = nullptr;        ///< camera shake (set-up)
  ld::GameObject* destroyeffect = nullptr;  ///< explosion template (scene)
  ld::GameObject* Rippleeffect = nullptr;   ///< ripple template (scene)

  static constexpr MeteoroidTraits kTraits{
      .shotPool = "Orange", .stopsWhilePaused = false, .lineOfFire = true, .reloadTintAt = 0.2,
      .phasesWhileReloading = false, .approach = Approach::Ramped, .ramp = 8, .keepsApart = true,
      .looksAhead = false, .diesOnPlayerAndBorder = true, .solidShootingStarKills = true,
      .soundInDeath = false, .shootingStarSound = true, .pickup = &Helper::PowerUpOrange,
      .powerType = "OrangePowerUp", .logsDraw = true};

  /// Describes the fields and named handlers for scene files.
  void Describe(ld::FieldList& f) override;
  /// The tint shown while reloading.
  ld::Color reloadTint() const { return EnemyOrangeReload; }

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
  /// The orange power-up drop draw.
  void spawnPowerOrange() { meteoroid::DropPowerUp(kTraits, helper, gameObject()); }
  /// Deactivates the meteoroid.
  void Destroy() { gameObject().SetActive(false); }
};
