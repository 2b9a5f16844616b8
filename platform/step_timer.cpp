// The physics engine times every part of every step, and every island's solve in three parts,
// for a profile that nothing here reads: in a busy arena some 2,400 clock reads a step, about a
// fifth of the step. The engine's library looks its timer up by name, and the program's own
// definitions below come first, so the engine's clock reads stop here: its timer reads the clock
// only while a benchmark asks for the engine as it runs on its own (bench_support.h). Where the
// engine's own timer reads no clock (the browser), it is left alone.
#include "platform/step_timer.h"

#include <atomic>
#include <chrono>

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <sys/time.h>
#define LD_OWN_ENGINE_TIMER 1
#endif

namespace ld {

namespace {

std::atomic<bool> engineProfile{false};

}  // namespace

double TimedStep(b2World& world, float dt) {
  const auto t0 = std::chrono::steady_clock::now();
  world.Step(dt, 8, 3);
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

void SetEngineStepProfile(bool on) { engineProfile.store(on, std::memory_order_relaxed); }

}  // namespace ld

#ifdef LD_OWN_ENGINE_TIMER

// As the engine's own, while the profile is on.
b2Timer::b2Timer() : m_start_sec(0), m_start_usec(0) { Reset(); }

void b2Timer::Reset() {
  if (!ld::engineProfile.load(std::memory_order_relaxed)) return;
  timeval t;
  gettimeofday(&t, nullptr);
  m_start_sec = static_cast<unsigned long long>(t.tv_sec);
  m_start_usec = static_cast<unsigned long long>(t.tv_usec);
}

float b2Timer::GetMilliseconds() const {
  if (!ld::engineProfile.load(std::memory_order_relaxed)) return 0;
  timeval t;
  gettimeofday(&t, nullptr);
  const double usec =
      (double(t.tv_sec) - double(m_start_sec)) * 1e6 + (double(t.tv_usec) - double(m_start_usec));
  return float(usec / 1000.0);
}

#endif
