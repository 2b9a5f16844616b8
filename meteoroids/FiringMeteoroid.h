#pragma once
// The four meteoroid colours that fire (red, blue, orange, purple) share their fields and their
// named steps; they are declared and described here once, under the names the scene data uses.
// A colour adds only its own: the reload tint under its own name, its power-up drop, and
// purple's translucency.
#include "meteoroids/MeteoroidCore.h"

template <class D>
class FiringMeteoroid : public MeteoroidCore<D> {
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
  ld::GameObject* shotpoint = nullptr;      ///< where shots leave (scene)
  ld::GameObject* skin = nullptr;           ///< child with the tinted sprite (scene)
  ld::Vec2 direction{};                     ///< unit vector to Playerposition, every physics step
  ld::Rigidbody2D* rgbdy = nullptr;         ///< own body (set-up)
  ld::Vec2 Playerposition{};                ///< the star's position as last read
  ld::Color Default{};                      ///< normal tint (scene)
  Helper* helper = nullptr;                 ///< shared game state (set-up)
  ld::SpriteRenderer* sr = nullptr;         ///< the tinted sprite (set-up)
  ld::RaycastHit raycast{};                 ///< the last line-of-fire ray
  CameraShake* camerShake = nullptr;        ///< camera shake (set-up)
  ld::GameObject* destroyeffect = nullptr;  ///< explosion template (scene)
  ld::GameObject* Rippleeffect = nullptr;   ///< ripple template (scene)

  /// Set-up; runs on the first frame and on every activation.
  void ObjectInitialize() { this->setUp(); }
  /// The countdown with the line-of-fire ray; once per frame while the star is in range.
  void Fire() { this->fire(); }
  /// Launches one shot of the colour's pool from the shot point.
  void ProjectileSpawn() { meteoroid::SpawnShot(D::kTraits.shotPool, shotpoint, this->gameObject()); }
  /// Turning and the distance bands; once per physics step.
  void EnemyMovement() { this->move(); }
  /// Keeping apart from the other meteoroids; once per physics step.
  void MoveRegular() { this->keepApart(); }
  /// The meteoroid's death: effects, back to the pool, camera shake.
  void DestroyProjectile() { this->die(); }
  /// Leaves up to four charge points where it died.
  void SpawnChargePoints() { meteoroid::LeaveChargePoints(this->gameObject()); }
  /// Deactivates the meteoroid.
  void Destroy() { this->gameObject().setActive(false); }

 protected:
  /// The power-up drop draw of the colour's power.
  void dropPowerUp() { meteoroid::DropPowerUp(D::kTraits, helper, this->gameObject()); }
  /// Describes the shared fields, with the colour's reload tint `reload` under its own `name`.
  void describeFiring(ld::FieldList& f, const char* name, ld::Color& reload) {
    f.add("canshoot", canshoot);
    f.add("distancebtwbody", distancebtwbody);
    f.add("shootDelay", shootDelay);
    f.add("repelRange", repelRange);
    f.add("repelAmount", repelAmount);
    f.add("timeLeft", timeLeft);
    f.add("moveSpeed", moveSpeed);
    f.add("MaxProjectileRange", MaxProjectileRange);
    f.add("MaxDistanceRange", MaxDistanceRange);
    f.add("StoppingDistance", StoppingDistance);
    f.add("RetreatDistance", RetreatDistance);
    f.add("Isahead", Isahead);
    f.add("Fracc", Fracc);
    f.add("Revacc", Revacc);
    f.add("shotpoint", shotpoint);
    f.add("skin", skin);
    f.add("direction", direction);
    f.ref("rgbdy", rgbdy);
    f.add("Playerposition", Playerposition);
    f.add(name, reload);
    f.add("Default", Default);
    f.ref("helper", helper);
    f.ref("sr", sr);
    f.ref("camerShake", camerShake);
    f.add("destroyeffect", destroyeffect);
    f.add("Rippleeffect", Rippleeffect);
  }
};
