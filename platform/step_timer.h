#pragma once
// The one timing of a physics step, for the benchmarks' split of a frame's cost.
#include <box2d/box2d.h>

namespace ld {

/// Steps `world` by `dt` with the engine's usual iteration counts and returns how long it took
/// in seconds; while stepping, from any thread.
double TimedStep(b2World& world, float dt);

}  // namespace ld
