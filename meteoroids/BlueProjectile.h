#pragma once
// The blue meteoroid's shot: bounces off the border, 2.9 s per flight.
#include "meteoroids/ProjectileFlight.h"

/// A blue projectile (pool "Blue").
class BlueProjectile : public ProjectileFlight<BlueProjectile> {
  LD_COMPONENT(BlueProjectile)
 public:
  ld::Rigidbody2D* rgbdy = nullptr;          ///< own body (set-up)
  float speed = 0;                           ///< strength of the launch push (scene)
  float bouncevelocity = 0;                  ///< strength of the push back (scene)
  Helper* helper = nullptr;                  ///< shared game state (set-up)
  bool OnShoot = false;                      ///< the lifetime counts only while true
  CameraShake* camerShake = nullptr;         ///< camera shake (set-up)
  ld::GameObject* destroyeffect = nullptr;   ///< explosion on the star (scene)
  ld::GameObject* Rippleeffect = nullptr;    ///< ripple with the explosion (scene)
  ld::GameObject* destroyprojectileeff = nullptr;  ///< fizzle when the lifetime runs out (scene)
  ld::GameObject* deflectordestroyeff = nullptr;  ///< flash on the shield (scene)

  static constexpr ProjectileTraits kTraits{.lifetimeAtLaunch = 2.9f, .killsStar = true, .reboundsAtBorder = true};

  /// Describes the fields and named handlers for scene files.
  void Describe(ld::FieldList& f) override;
  /// The fizzle template shown at expiry.
  ld::GameObject* expiryEffect() const { return destroyprojectileeff; }
  /// Remaining lifetime of the flight.
  float lifetime() const { return destroyTime; }

  /// Set-up; runs on the first frame and on every activation.
  void ObjectInitialize() { setUp(); }
  /// The launch; runs on every activation, right after the set-up.
  void OnStart() { launch(); }
  /// Hit on the star `contact`: both go, with effects and a camera shake.
  void DestroyProjectile(ld::GameObject& contact) { hit(contact); }
  /// One push back along the reversed facing.
  void Rebound() { rebound(); }

 private:
  float destroyTime = 0;  // renewed at every launch
  friend class ProjectileFlight<BlueProjectile>;
};
