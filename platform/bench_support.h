#pragma once
// Measuring helpers for the benchmarks that need the physics or window library underneath:
// a bare copy of a scene's physics world (bench_support.cpp), a bare window's first frame and a
// read-back of the newest window (sdl/bench_window.cpp). Nothing here is used by the game.

#include <memory>
#include <string>
#include <vector>

#include "platform/math.h"

namespace ld {

class Scene;

/// A plain physics world holding copies of the bodies and colliders that a scene simulates
/// right now, with no contact listener and no engine around it.
class RawPhysicsCopy {
 public:
  /// Copies every body in the simulation of `scene` (position, velocity, settings, shapes).
  explicit RawPhysicsCopy(Scene& scene);
  /// Frees the copied world.
  ~RawPhysicsCopy();
  RawPhysicsCopy(const RawPhysicsCopy&) = delete;
  /// One step of `dt` seconds with the engine's own iteration counts.
  void step(float dt);
  /// The number of bodies copied.
  int bodyCount() const;
  /// The number of collider shapes copied.
  int shapeCount() const;
  /// The contacts the copy keeps now (none before its first step).
  int contactCount() const;
  /// The contacts the scene's own world kept when it was copied.
  int sourceContactCount() const;
  /// Where each copied body is now, in the order the scene made the bodies (the copy keeps it).
  std::vector<Vec2> bodyPositions() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

/// How long the last step of the scene's own physics world took.
double LastPhysicsStepSeconds(Scene& scene);

/// Opens a bare window of `width` x `height` with a renderer, clears it, presents it and reads
/// one frame back, then closes it; the seconds it took, or a negative value with `error` when
/// there is no display.
double BareWindowFirstFrameSeconds(int width, int height, std::string& error);

/// Reads the whole last presented frame of the newest open window back into memory (so the
/// frame is known to be finished); false when no window with a renderer is open.
bool ReadBackNewestWindow();

}  // namespace ld
