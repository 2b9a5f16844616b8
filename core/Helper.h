#pragma once
// The play scene's shared game state: flags and references that the behaviours read and write
// instead of calling each other.
#include <string>
#include <vector>

#include "platform/object.h"

/// The shared game state of the play scene (one per play scene, on the object tagged "Helper").
class Helper : public ld::Behaviour {
  LD_COMPONENT(Helper)
 public:
  bool IsPlayerDead = false;  ///< the run is stopped: star hit, glow out, or run ended
  bool IsSlowMode = false;    ///< the red power's slow motion is on
  bool Ispaused = false;      ///< pause menu, exit dialog, revive dialog or end of run
  bool isghostmode = false;   ///< the purple power's invisibility is on
  bool onPower = false;       ///< a power-up is held and its period runs
  bool ontimeout = false;     ///< no power period runs: a pickup may be taken (true from the first frame)
  ld::GameObject* PowerUpRed = nullptr;
  ld::GameObject* PowerUpBlue = nullptr;
  ld::GameObject* PowerUpYellow = nullptr;
  ld::GameObject* PowerUpOrange = nullptr;
  ld::GameObject* PowerUpCyan = nullptr;
  ld::GameObject* PowerUpPurple = nullptr;
  std::vector<ld::GameObject*> Enemies;  ///< active objects tagged "Enemy", refreshed every frame
  std::string PowerType;                 ///< the power type held, "" when none

  /// The scene's Helper, published at creation.
  static inline Helper* instance = nullptr;

  void Describe(ld::FieldList& f) override;
  void onCreate() override;
  void onFirstFrame() override;
  void onFrame() override;
  ~Helper() override;
};
