// Two clock reads a step: next to Box2D's own profile of the step (a few thousand reads in a busy
// arena) they cost nothing, and they are read without reaching into the world.
#include "platform/step_timer.h"

#include <chrono>

namespace ld {

double TimedStep(b2World& world, float dt) {
  const auto t0 = std::chrono::steady_clock::now();
  world.Step(dt, 8, 3);
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

}  // namespace ld
