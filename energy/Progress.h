#pragma once
// The bar object's behaviour: the glow meter (energy/Progress.cpp) and the power timer with the
// star's look per power (powerups/ProgressPower.cpp). Every physics step runs exactly one of them.
#include <string>

#include "platform/math.h"
#include "platform/object.h"

namespace ld {
class Image;
class SpriteRenderer;
class TrailRenderer;
class ParticleSystem;
class Animator;
}  // namespace ld
class Helper;
class LowPowerUp;
class RedPowerUp;
class UIController;

/// Starts a power period; implemented by Progress.
class Iprogression {
 public:
  /// Destroys through the interface.
  virtual ~Iprogression() = default;
  /// Opens a power period of `type`; `duration` is not used (a period lasts `Max`).
  virtual void StartPowerupProgress(std::string type, float duration) = 0;
};

/// The glow meter and the power timer (on the bar object tagged "Progress").
class Progress : public ld::Behaviour, public Iprogression {
  LD_COMPONENT(Progress)
 public:
  // --- the glow meter ---
  float MaxCharge = 20;              ///< the glow's maximum
  float Charge = 20;                 ///< the current glow
  float Max = 7;                     ///< length of a power period
  float PowerUPCharge = 7;           ///< time left in the running power period
  ld::Image* uiImage = nullptr;      ///< the bar's own image (first frame)
  bool PowerUpEnd = true;            ///< no power period runs: the glow meter is active
  bool loop = true;                  ///< the low-energy sound may be started again
  std::string PowerUpType;           ///< the running power type, "" when none
  bool runWon = false;               ///< set at victory: from then on nothing on the bar counts down
  Helper* helper = nullptr;          ///< shared game state (first frame)
  ld::GameObject* player = nullptr;  ///< the star (scene)
  ld::SpriteRenderer* playerspriteRenderer = nullptr;  ///< first frame
  ld::Color color{1, 1, 1, 1};                         ///< the star's material colour (first frame)
  LowPowerUp* lowAnim = nullptr;                       ///< the low-energy warning (scene)
  ld::GameObject* lowenergyI = nullptr;                ///< the low-energy image (scene)
  ld::Image* lowenergyspriteRenderer = nullptr;        ///< its image (first frame)

  // --- the power side ---
  /// The star's colour for each power type, and white (scene).
  ld::Color red{1, 0.25f, 0.25f, 1}, blue{0.3f, 0.5f, 1, 1}, yellow{1, 0.9f, 0.2f, 1}, cyan{0.2f, 1, 0.9f, 1},
      white{1, 1, 1, 1}, purple{0.7f, 0.3f, 1, 1}, orange{1, 0.55f, 0.1f, 1};
  ld::GameObject* RedObject = nullptr;         ///< the red pickup (scene)
  RedPowerUp* redPower = nullptr;              ///< its behaviour (first frame)
  ld::TrailRenderer* trailRenderer = nullptr;  ///< the star's trail (first frame)
  /// The star's material name for each power type, and the one outside a period (scene).
  std::string redMaterial = "red", blueMaterial = "blue", yellowMaterial = "yellow",
              defaultMaterial = "default", cyanMaterial = "cyan", orangeMaterial = "orange",
              purpleMaterial = "purple";
  ld::Color trailalpha{0, 0, 0, 0.3f};           ///< trail start colour during a period
  UIController* uicontroller = nullptr;          ///< the power controls (first frame)
  ld::Color alphaLowenergy{1, 1, 1, 0.3f};       ///< the tint last given to the low-energy image
  ld::ParticleSystem* particleSystem = nullptr;  ///< burst at the star when a period ends (scene)
  ld::ParticleSystem* trailparticle = nullptr;   ///< particles trailing the star (scene)
  ld::GameObject* mybtn = nullptr;               ///< the power button (scene)

  /// The scene's Progress, published at creation.
  static inline Progress* instance = nullptr;

  /// Describes both halves' fields and the handlers for scene files.
  void describe(ld::FieldList& f) override;
  /// Publishes `instance`.
  void onCreate() override;
  /// Takes the references of both halves and starts with a full glow.
  void onFirstFrame() override;
  /// One glow step, or one power step while a period runs.
  void onPhysicsStep() override;
  /// Withdraws `instance` if it is this one.
  ~Progress() override;

  /// Charge = MaxCharge; bar scale (1, 1, 1).
  void ResetProgress();
  /// Loads the scene one build index below the active one (the menu).
  void GetToHome();
  /// One glow step.
  void StartChargeProgressBar();
  /// The low-energy sound routine.
  ld::Routine loopLowenergy(float sec);

  // --- power side (powerups/ProgressPower.cpp) ---
  /// Opens a power period of `type` (`duration` unused: a period lasts `Max`).
  void StartPowerupProgress(std::string type, float duration) override;
  /// One power step.
  void StartPowerUpProgressBar();
  /// Releases the running power's effect without ending the period.
  void onReleasePowerAll();
  /// Takes the power side's references (first frame, before ResetProgress).
  void PowerSetup();

 private:
  void releaseEffect();
};

/// Drives the low-energy warning animations.
class LowPowerUp : public ld::Behaviour {
  LD_COMPONENT(LowPowerUp)
 public:
  ld::Animator* lowAnim = nullptr;     ///< takes the flag "lowenergy" (scene)
  ld::Animator* lowAnimImg = nullptr;  ///< takes the flag "lowenergyImg" (scene)
  /// Describes the two animators and lowPower for scene files.
  void describe(ld::FieldList& f) override;
  /// Sets the flags "lowenergy" and "lowenergyImg".
  void lowPower(bool istrue);
};
