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
  /// Starts the play scene with `seed` and fills it; check ok() and error().
  explicit BusyArena(unsigned seed = 1);
  /// Whether the scene started and filled.
  bool ok() const { return error_.empty(); }
  /// Why it did not.
  const std::string& error() const { return error_; }
  /// Tops the arena up as the spawner and the shooters would, then runs one frame.
  void frame();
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
  ld::Session session_;
  std::string error_;
  std::vector<ld::GameObject*> shooters_;  // reused every frame
};

}  // namespace ldbench
