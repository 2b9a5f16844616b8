#pragma once
// The time bomb laid by the cyan meteoroid: lies still, counts its life in frames, kills the
// star that touches it and ends the run when it meets the shield.
#include "platform/object.h"

namespace ld {
class Rigidbody2D;
}
class CameraShake;
class Helper;

/// A time bomb (pool "Cyan" of ProjectilePooler); its collider is a trigger.
class CyanProjectile : public ld::Behaviour {
  LD_COMPONENT(CyanProjectile)
 public:
  ld::Rigidbody2D* rgbdy = nullptr;                ///< own body (set-up; never pushed)
  CameraShake* camerShake = nullptr;               ///< camera shake (set-up)
  ld::GameObject* destroyeffect = nullptr;         ///< explosion on the star or the shield (scene)
  Helper* helper = nullptr;                        ///< shared game state (set-up)
  float destroyTime = 0;                           ///< remaining life, in physics step lengths
  bool OnShoot = false;                            ///< the life counts only while true
  ld::GameObject* Rippleeffect = nullptr;          ///< ripple with the explosion (scene)
  ld::GameObject* destroyprojectileeff = nullptr;  ///< fizzle when the life runs out (scene)

  /// Describes the fields and named handlers for scene files.
  void describe(ld::FieldList& f) override;
  /// Set-up (ObjectInitialize).
  void onFirstFrame() override;
  /// Set-up and a fresh life whenever the pool hands it out.
  void onActivate() override;
  /// Counts the life down; fizzles out at its end.
  void onFrame() override;
  /// Goes off on the star or the shield; leaves at the border.
  void onTrigger(ld::GameObject& other) override;

  /// Set-up and a fresh life of 3; runs on the first frame and on every activation.
  void ObjectInitialize();
  /// Goes off on `other`: sound, effects, both gone, camera shaken.
  void DestroyProjectile(ld::GameObject& other);
  /// Loads the scene one build index below the active one (the menu).
  void GetToHome();
};
