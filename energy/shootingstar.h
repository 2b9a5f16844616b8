#pragma once
// An in-game shooting star: a pooled falling pickup that gives a big refill when caught.
#include "platform/object.h"

/// The behaviour of a shooting star (pooled; its fall is its body's own motion).
class shootingstar : public ld::Behaviour {
  LD_COMPONENT(shootingstar)
 public:
  ld::GameObject* destroyeffect = nullptr;  ///< burst where the star is caught (scene)
  ld::GameObject* rippleeff = nullptr;      ///< ripple where the star is caught (scene)

  /// Describes the fields and named handlers for scene files.
  void describe(ld::FieldList& f) override;
  /// Activation: the drop starts at rest, as a fresh star's does.
  void onActivate() override;
  /// Deactivation: clears the trail so a reused star draws no streak from its last place.
  void onDeactivate() override;
  /// The catch by the star or its shield, or the return to the pool at the catcher.
  void onTrigger(ld::GameObject& other) override;
};
