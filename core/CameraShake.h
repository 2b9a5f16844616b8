#pragma once
// Camera follow, camera shake and the power-up animation request.
#include "platform/math.h"
#include "platform/object.h"

namespace ld {
class Animator;
}

/// Keeps the camera at a fixed offset from the star, every physics step.
class Cameramovement : public ld::Behaviour {
  LD_COMPONENT(Cameramovement)
 public:
  ld::GameObject* player = nullptr;  ///< the object followed (scene)
  ld::Vec3 offset{0, 0, -10};        ///< the camera's offset from the star (scene)
  /// Describes the fields and named handlers for scene files.
  void describe(ld::FieldList& f) override;
  /// Follows the star at `offset`.
  void onPhysicsStep() override;
};

/// Plays the camera-shake animation (on the object tagged "CameraShake Manager").
class CameraShake : public ld::Behaviour {
  LD_COMPONENT(CameraShake)
 public:
  ld::Animator* camAnim = nullptr;  ///< scene
  /// Describes the fields and named handlers for scene files.
  void describe(ld::FieldList& f) override;
  /// Sets the trigger "shake" on camAnim.
  void camShake();
};

/// Fires the power-up animation on request.
class powerUpanim : public ld::Behaviour {
  LD_COMPONENT(powerUpanim)
 public:
  ld::Animator* lvlupanim = nullptr;  ///< scene
  /// Describes the fields and named handlers for scene files.
  void describe(ld::FieldList& f) override;
  /// Sets the trigger "powerUp" on lvlupanim.
  void lvlup();
};
