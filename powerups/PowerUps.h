#pragma once
// The six power-up pickups. They share one way of being collected; what differs between the
// colours (power type, banner label, the first-power hint) is the PickupKind each one returns.
#include <string>

#include "platform/math.h"
#include "platform/object.h"
#include "powerups/Powers.h"

namespace ld {
class ParticleSystem;
class Image;
class Text;
class Animator;
}  // namespace ld
class Helper;

/// What tells one pickup colour from another.
struct PickupKind {
  PowerId power;   ///< its type goes into Helper.PowerType and to the power timer, its banner on show
  bool showsHint;  ///< whether collecting may show the first-power hint
};

/// The collection steps shared by every pickup colour; only the concrete classes are used in scenes.
class PowerUpPickup : public ld::Behaviour {
 public:
  Helper* helper = nullptr;                      ///< shared game state (first frame and each activation)
  ld::ParticleSystem* particleSystem = nullptr;  ///< burst at the pickup when collected (scene)
  ld::Image* poweruiImg = nullptr;               ///< the power banner's image (scene)
  ld::Text* poweruitext = nullptr;               ///< the power banner's text (scene)
  ld::Animator* animator = nullptr;              ///< the power banner's animation (scene)
  ld::Image* progressIMG = nullptr;              ///< the timer bar's image, found at collection

  /// Caches the shared game state; runs on the first frame.
  void onFirstFrame() override;
  /// Caches the shared game state again whenever a meteoroid drops this pickup.
  void onActivate() override;
  /// Collects the pickup when the star touches it while no power is held.
  void onTrigger(ld::GameObject& other) override;

  /// Deactivates the pickup; may be called at any time.
  void DisableObject();
  /// Starts the power timer on the object tagged "Progress" and deactivates the pickup.
  void GetProgressBar();

  /// This colour's power and hint flag.
  virtual const PickupKind& kind() const = 0;
  /// This colour's scene-set colour.
  virtual ld::Color colour() const = 0;

 protected:
  PowerUpPickup() = default;
  PowerUpPickup(const PowerUpPickup&) = default;
  /// Describes the fields and handlers shared by every colour; call first in each describe.
  void DescribeShared(ld::FieldList& f);
  /// Where the red pickup shows its first-power hint; the others have none.
  virtual ld::GameObject* hint() const { return nullptr; }
};

/// The red pickup: slow motion, and the operation that ends slow motion from outside.
class RedPowerUp : public PowerUpPickup {
  LD_COMPONENT(RedPowerUp)
 public:
  ld::Color red{1, 0.25f, 0.25f, 1};   ///< scene
  ld::GameObject* demoshow = nullptr;  ///< the first-power hint (scene)
  float normal = 1;                    ///< time scale outside slow motion

  /// Describes the scene fields (the shared ones, then this colour's) and the handlers.
  void describe(ld::FieldList& f) override;
  const PickupKind& kind() const override;
  ld::Color colour() const override { return red; }
  /// Puts normal time back and re-arms the controls' slow-motion guard; safe when slow motion is off.
  void normailize();

 protected:
  ld::GameObject* hint() const override { return demoshow; }
};

/// The blue pickup: the shield.
class BluePowerUp : public PowerUpPickup {
  LD_COMPONENT(BluePowerUp)
 public:
  ld::Color blue{0.3f, 0.5f, 1, 1};  ///< scene
  /// Describes the scene fields (the shared ones, then this colour's) and the handlers.
  void describe(ld::FieldList& f) override;
  const PickupKind& kind() const override;
  ld::Color colour() const override { return blue; }
};

/// The yellow pickup: speed.
class YellowPowerUp : public PowerUpPickup {
  LD_COMPONENT(YellowPowerUp)
 public:
  ld::Color yellow{1, 0.9f, 0.2f, 1};  ///< scene
  /// Describes the scene fields (the shared ones, then this colour's) and the handlers.
  void describe(ld::FieldList& f) override;
  const PickupKind& kind() const override;
  ld::Color colour() const override { return yellow; }
};

/// The cyan pickup: back fire.
class CyanPowerUp : public PowerUpPickup {
  LD_COMPONENT(CyanPowerUp)
 public:
  ld::Color Cyan{0.2f, 1, 0.9f, 1};  ///< scene
  /// Describes the scene fields (the shared ones, then this colour's) and the handlers.
  void describe(ld::FieldList& f) override;
  const PickupKind& kind() const override;
  ld::Color colour() const override { return Cyan; }
};

/// The purple pickup: invisibility.
class PurplePowerUp : public PowerUpPickup {
  LD_COMPONENT(PurplePowerUp)
 public:
  ld::Color purple{0.7f, 0.3f, 1, 1};  ///< scene
  /// Describes the scene fields (the shared ones, then this colour's) and the handlers.
  void describe(ld::FieldList& f) override;
  const PickupKind& kind() const override;
  ld::Color colour() const override { return purple; }
};

/// The orange pickup: fire.
class OrangePowerUp : public PowerUpPickup {
  LD_COMPONENT(OrangePowerUp)
 public:
  ld::Color orange{1, 0.55f, 0.1f, 1};  ///< scene
  /// Describes the scene fields (the shared ones, then this colour's) and the handlers.
  void describe(ld::FieldList& f) override;
  const PickupKind& kind() const override;
  ld::Color colour() const override { return orange; }
};
