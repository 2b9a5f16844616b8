#pragma once
// Application set-up of the play scene.
#include "platform/object.h"

/// Fixes the frame rate at creation: vertical sync off, 60 frames per second.
class GameManager : public ld::Behaviour {
  LD_COMPONENT(GameManager)
 public:
  /// Creation: switches vertical sync off and targets 60 frames per second.
  void onCreate() override;
};
