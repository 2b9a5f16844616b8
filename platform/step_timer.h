#pragma once
// The timing of physics steps: ours, once a step, in place of the physics engine's own.
#include <box2d/box2d.h>

namespace ld {

/// Steps `world` by `dt` with the engine's usual iteration counts and returns how long it took
/// in seconds; while stepping, from any thread.
double TimedStep(b2World& world, float dt);

/// Whether the engine's own timer reads the clock for its per-part profile of each step, as it
/// does in a program of its own; off unless a benchmark turns it on, from its one thread.
void SetEngineStepProfile(bool on);

}  // namespace ld
