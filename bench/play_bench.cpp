// Simulation cost of the busiest play frame, next to a bare physics step of the same bodies in
// the same run, and the heap allocations of a frame in steady state.
//
//   build/lumendrift_bench --benchmark_filter='Busiest|Allocations'
#include <benchmark/benchmark.h>

#include <chrono>

#include "bench/alloc_counter.h"
#include "bench/busy_arena.h"
#include "platform/bench_support.h"
#include "platform/physics.h"
#include "platform/runtime.h"
#include "platform/scene.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr float kStep = ld::kBaseFixedDeltaTime;
constexpr int kWarmUpFrames = 600;  // effects recycled and pools grown before anything is timed
constexpr int kRawStepsPerCopy = 25;

// Seconds per bare step of copies of the arena's bodies, copied afresh every few steps so the
// copy keeps looking like the arena rather than drifting apart from it.
double RawStepSeconds(ldbench::BusyArena& arena, int copies, int& bodies) {
  double total = 0;
  long steps = 0;
  for (int c = 0; c < copies; ++c) {
    arena.frame();
    ld::RawPhysicsCopy raw(arena.session().rt().scene());
    bodies = raw.bodyCount();
    const auto t0 = Clock::now();
    for (int i = 0; i < kRawStepsPerCopy; ++i) raw.step(kStep);
    total += std::chrono::duration<double>(Clock::now() - t0).count();
    steps += kRawStepsPerCopy;
  }
  return total / double(steps);
}

void BM_BusiestPlayFrame(benchmark::State& state) {
  ldbench::BusyArena arena;
  if (!arena.ok()) {
    state.SkipWithError(arena.error().c_str());
    return;
  }
  for (int i = 0; i < kWarmUpFrames; ++i) arena.frame();
  const int stepsBefore = int(arena.session().rt().time() / kStep);
  const auto t0 = Clock::now();
  for (auto _ : state) arena.frame();
  const double perFrame = std::chrono::duration<double>(Clock::now() - t0).count() / double(state.iterations());
  const double stepsPerFrame = (arena.session().rt().time() / kStep - stepsBefore) / double(state.iterations());

  if (arena.session().activeScene() != 1) {
    state.SkipWithError("the run ended while it was measured");
    return;
  }
  int bodies = 0;
  const double rawStep = RawStepSeconds(arena, 40, bodies);
  state.counters["sim_fps"] = 1.0 / perFrame;
  state.counters["meteoroids"] = arena.meteoroidsInPlay();
  state.counters["projectiles"] = arena.projectilesInPlay();
  state.counters["bodies"] = bodies;
  state.counters["raw_step_us"] = rawStep * 1e6;
  state.counters["physics_steps_per_frame"] = stepsPerFrame;
  state.counters["frame_cost_over_raw_step"] = perFrame / rawStep;
}
BENCHMARK(BM_BusiestPlayFrame)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

void BM_AllocationsPerFrame(benchmark::State& state) {
  ldbench::BusyArena arena;
  if (!arena.ok()) {
    state.SkipWithError(arena.error().c_str());
    return;
  }
  for (long i = 0; i < state.range(0); ++i) arena.frame();
  const int frames = int(state.range(1));
  long long allocations = 0, bytes = 0;
  for (auto _ : state) {
    ldbench::StartCountingAllocations();
    for (int i = 0; i < frames; ++i) arena.frame();
    allocations += ldbench::StopCountingAllocations();
    bytes += ldbench::CountedAllocationBytes();
  }
  if (arena.session().activeScene() != 1) {
    state.SkipWithError("the run ended while it was measured");
    return;
  }
  const double counted = double(frames) * double(state.iterations());
  state.counters["allocs_per_frame"] = double(allocations) / counted;
  state.counters["alloc_bytes_per_frame"] = double(bytes) / counted;
  state.counters["frames"] = counted;
}
BENCHMARK(BM_AllocationsPerFrame)->Args({600, 600})->Args({3600, 600})->Args({7200, 600})->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
