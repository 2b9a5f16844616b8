#pragma once
// The shield around the star. Whatever touches it decides what happens by its tag "Deflector";
// the behaviour itself only keeps the shared state at hand.
#include "platform/object.h"

class Helper;

/// The shield object's behaviour (object tag "Deflector").
class Deflector : public ld::Behaviour {
  LD_COMPONENT(Deflector)
 public:
  Helper* helper = nullptr;  ///< the shared game state (every activation)

  /// Describes the handler DisablePlayer.
  void describe(ld::FieldList& f) override;
  /// Caches the shared game state; runs whenever the shield goes up.
  void onActivate() override;
  /// Deactivates the object tagged "Player"; for the shield's assets to call by name.
  void DisablePlayer();
};
