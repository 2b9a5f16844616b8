#pragma once
// The menu's decorative star field.
#include <vector>

#include "platform/object.h"

/// Drops one of five decorative stars from the top of the menu every two seconds.
class startStarSpawner : public ld::Behaviour {
  LD_COMPONENT(startStarSpawner)
 public:
  bool canSpawn = false;               ///< the next drop may start
  int RandomPositionX = 0;             ///< column of the last drop attempt
  std::vector<ld::GameObject*> stars;  ///< the decorative stars; the first five are used (scene)

  /// Describes the fields and named handlers for scene files.
  void describe(ld::FieldList& f) override;
  /// First frame: switches the field on.
  void onFirstFrame() override;
  /// Every frame: starts a drop attempt while switched on.
  void onFrame() override;
  /// One drop attempt: a free star at a random column, then a two-second pause.
  ld::Routine dropAttempt();
};
