#pragma once
// The play scene at its busiest: the last level's twenty meteoroids in play and every
// projectile pool flying, the star kept alive as a ghost, the clock held inside the last level.
#include <string>
#include <vector>

#include "app/session.h"

namespace ldbench {

/// A headless play scene filled through the game's own pools, ready to be stepped.
class BusyArena {
 public:
  /// Starts the play scene with `seed` and fills it; check ok() and error(). With `scale` above 1
  /// the arena holds that many times the bodies: every pool gets scale - 1 more copies of each
  /// of its copies, and as many extra meteoroids as the spawner's queue holds come in and are
  /// kept in play.
  explicit BusyArena(unsigned seed = 1, int scale = 1);
  /// Whether the scene started and filled.
  bool ok() const { return error_.empty(); }
  /// Why it did not.
  const std::string& error() const { return error_; }
  /// Tops the arena up as the spawner and the shooters would, then runs one frame.
  void frame();
  /// The top-up of frame() alone (the frame is then run by the caller through the session).
  void topUp();
  /// Whether the star still plays (alive and tagged "Player"): a dead star ends the busy play.
  bool starInPlay();
  /// The session underneath.
  ld::Session& session() { return session_; }
  /// Pooled meteoroids active after the last frame.
  int meteoroidsInPlay() const;
  /// Pooled projectiles active after the last frame.
  int projectilesInPlay() const;

 private:
  void bringInQueuedMeteoroids();
  void launchIdleShots();
  void keepInLastLevel();
  void multiply(int scale);
  ld::Session session_;
  std::string error_;
  std::vector<ld::GameObject*> shooters_;  // reused every frame
  std::vector<ld::GameObject*> extraMeteoroids_;
};

}  // namespace ldbench
