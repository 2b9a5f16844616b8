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
  /// The single pickup of each colour (scene); a meteoroid of that colour moves it to where it
  /// died and activates it when it drops a power-up.
  ld::GameObject* PowerUpRed = nullptr;
  ld::GameObject* PowerUpBlue = nullptr;    ///< the blue pickup (scene)
  ld::GameObject* PowerUpYellow = nullptr;  ///< the yellow pickup (scene)
  ld::GameObject* PowerUpOrange = nullptr;  ///< the orange pickup (scene)
  ld::GameObject* PowerUpCyan = nullptr;    ///< the cyan pickup (scene)
  ld::GameObject* PowerUpPurple = nullptr;  ///< the purple pickup (scene)
  std::vector<ld::GameObject*> Enemies;     ///< active objects tagged "Enemy", refreshed every frame
  std::string PowerType;                    ///< the power type held, "" when none

  /// The scene's Helper, published at creation.
  static inline Helper* instance = nullptr;

  /// Describes the flags, the pickups, Enemies and PowerType for scene files.
  void describe(ld::FieldList& f) override;
  /// Publishes `instance`.
  void onCreate() override;
  /// Clears the power state: no power held, a pickup may be taken.
  void onFirstFrame() override;
  /// Refreshes Enemies from the active objects tagged "Enemy".
  void onFrame() override;
  /// Withdraws `instance` if it is this one.
  ~Helper() override;
};
