#pragma once
// A decorative menu star.
#include "platform/object.h"

/// A decorative menu star that switches itself off three seconds after it was dropped.
class dummystar : public ld::Behaviour {
  LD_COMPONENT(dummystar)
 public:
  float time = 0;  ///< game seconds active

  /// Describes the fields and named handlers for scene files.
  void describe(ld::FieldList& f) override;
  /// Every frame: counts the star's life and ends it after three seconds.
  void onFrame() override;
  /// Activation: the drop starts at rest, as a fresh star's does.
  void onActivate() override;
  /// Deactivation: clears the trail.
  void onDeactivate() override;
};
