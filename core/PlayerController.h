#pragma once
// The star: joystick to velocity, facing, the published position, and the contacts that kill it.
#include "platform/math.h"
#include "platform/object.h"

namespace ld {
class Joystick;
class Rigidbody2D;
class Image;
}  // namespace ld
class Helper;
class Progress;

/// The behaviour of the star (object tag "Player").
class PlayerController : public ld::Behaviour {
  LD_COMPONENT(PlayerController)
 public:
  ld::Joystick* joystick = nullptr;           ///< the active on-screen joystick (set-up)
  float speed = 6.8f;                         ///< top speed; blue power 3.5, yellow 10
  ld::Rigidbody2D* rgbdy = nullptr;           ///< the star's own body (set-up)
  Helper* helper = nullptr;                   ///< the shared game state (set-up)
  ld::GameObject* DestroyEffcObj = nullptr;   ///< death effect template (scene)
  ld::GameObject* watchanAddialog = nullptr;  ///< the revive dialog (scene)
  ld::GameObject* blurscreen = nullptr;       ///< the backdrop behind the revive dialog (scene)
  ld::Image* joystickback = nullptr;          ///< joystick background image (scene)
  ld::Image* joystickmidd = nullptr;          ///< joystick knob image (scene)
  Progress* progress = nullptr;               ///< glow meter and power timer (scene)
  ld::Image* powerbtn = nullptr;              ///< the power button's image (scene)
  float acceleration = 0;                     ///< speed ramp of normal movement
  ld::Color color{1, 1, 1, 1};                ///< the power button's tint (scene)

  /// The star's body position, written every frame.
  static inline ld::Vec2 position{};
  /// The star's controller, published at creation.
  static inline PlayerController* instance = nullptr;

  /// Describes the fields and named handlers for scene files.
  void describe(ld::FieldList& f) override;
  /// Publishes `instance`.
  void onCreate() override;
  /// The first set-up (ObjectInitialize).
  void onFirstFrame() override;
  /// Set-up again after a revive; the activation at creation waits for the first frame.
  void onActivate() override;
  /// Steering to velocity, facing, and the published position.
  void onFrame() override;
  /// A border, a yellow rammer or a solid projectile kills the star.
  void onCollision(ld::GameObject& other) override;
  /// A projectile kills the star unless it is invisible, or in a blue period (bombs excepted).
  void onTrigger(ld::GameObject& other) override;
  /// Withdraws `instance` if it is this one.
  ~PlayerController() override;

  /// Set-up; runs on the first frame and on every activation.
  void ObjectInitialize();
  /// The revive step, run by name one second after a fatal contact (runflow/).
  void reviveDialog();
  /// Loads the scene one build index below the active one (the menu).
  void GetToHome();
  /// Releases the running power's effect (runflow/).
  void onDead();

 private:
  void deathSequence();
};
