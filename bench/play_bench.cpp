// Simulation cost of the busiest play frame per physics step, next to a bare physics step of
// the same bodies timed between the frames; the cost of four times the bodies; and the heap
// allocations of a whole real autoplay run.
//
//   build/lumendrift_bench --benchmark_filter='Busiest|Bodies|Allocations'
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <optional>
#include <vector>

#include "app/game_app.h"
#include "bench/alloc_counter.h"
#include "bench/busy_arena.h"
#include "devtools/autopilot.h"
#include "devtools/player_inputs.h"
#include "devtools/run_summary.h"
#include "platform/ads.h"
#include "platform/bench_support.h"
#include "platform/physics.h"
#include "platform/runtime.h"
#include "platform/scene.h"
#include "platform/settings.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr float kStep = ld::kBaseFixedDeltaTime;
constexpr int kWarmUpFrames = 600;        // effects recycled and pools grown before anything is timed
constexpr int kScaledWarmUpFrames = 120;  // every copy launched and in flight

double Since(Clock::time_point t0) { return std::chrono::duration<double>(Clock::now() - t0).count(); }

// The contacts of the arena's world and of its bare copies, summed over the copies made.
struct ContactTally {
  double arena = 0, copy = 0;
};

// One bare step of a copy of the arena's bodies as they are now. The copy's first step finds
// every contact afresh, which a running world never does, so the second one is timed.
double RawStepSeconds(ld::Scene& scene, int& bodies, ContactTally& contacts) {
  ld::RawPhysicsCopy raw(scene);
  bodies = raw.bodyCount();
  contacts.arena += raw.sourceContactCount();
  raw.step(kStep);
  contacts.copy += raw.contactCount();
  const auto t0 = Clock::now();
  raw.step(kStep);
  return Since(t0);
}

// The frames' own physics steps as the physics world timed them, over the timed frames that ran
// exactly one.
struct InFrameSteps {
  double seconds = 0;
  long count = 0;
};

// One frame of the arena, its top-up untimed: seconds, and the physics steps it ran.
double TimedFrame(ldbench::BusyArena& arena, uint64_t& steps, InFrameSteps* inFrame = nullptr) {
  arena.topUp();
  ld::Runtime& rt = arena.session().rt();
  const uint64_t before = rt.physicsStepCount();
  const auto t0 = Clock::now();
  arena.session().frames(1);
  const double s = Since(t0);
  const uint64_t ran = rt.physicsStepCount() - before;
  steps += ran;
  if (inFrame && ran == 1) {
    inFrame->seconds += ld::LastPhysicsStepSeconds(rt.scene());
    ++inFrame->count;
  }
  return s;
}

// Why the arena is no longer the busiest play, or null while it is.
const char* NotBusy(ldbench::BusyArena& arena, uint64_t steps) {
  if (arena.session().activeScene() != 1) return "the run ended while it was measured";
  if (!arena.starInPlay()) return "the star died while it was measured";
  if (steps == 0) return "physics stopped while it was measured (0 steps)";
  return nullptr;
}

void BM_BusiestPlayFrame(benchmark::State& state) {
  ldbench::BusyArena arena;
  if (!arena.ok()) {
    state.SkipWithError(arena.error().c_str());
    return;
  }
  for (int i = 0; i < kWarmUpFrames; ++i) arena.frame();
  double frames = 0, raw = 0;
  uint64_t steps = 0;
  long raws = 0;
  int bodies = 0;
  ContactTally contacts;
  InFrameSteps inFrame;
  // A bare copy after every sixth timed frame. Making it leaves the caches and the heap full of
  // its world, so the frame after it is not timed: every timed frame follows a frame of play, as
  // in a game. Seven frames to a round, against the six in which the physics makes five steps,
  // so the untimed frames fall alike on every place in that pattern.
  constexpr long kFramesPerCopy = 6;
  long timed = 0;
  for (auto _ : state) {
    const double f = TimedFrame(arena, steps, &inFrame);
    frames += f;
    state.SetIterationTime(f);
    if (++timed % kFramesPerCopy != 0) continue;
    raw += RawStepSeconds(arena.session().rt().scene(), bodies, contacts);
    ++raws;
    arena.frame();
  }
  if (const char* why = NotBusy(arena, steps)) {
    state.SkipWithError(why);
    return;
  }
  const double n = double(state.iterations()), rawStep = raw / double(raws);
  state.counters["frame_us"] = frames / n * 1e6;
  state.counters["raw_step_us"] = rawStep * 1e6;
  state.counters["physics_steps_per_frame"] = double(steps) / n;
  state.counters["frame_per_step_over_raw_step"] = frames / double(steps) / rawStep;
  state.counters["meteoroids"] = arena.meteoroidsInPlay();
  state.counters["projectiles"] = arena.projectilesInPlay();
  state.counters["bodies"] = bodies;
  // Both worlds keep the same pairs, so the bare step does the same broad-phase work.
  state.counters["contacts"] = contacts.arena / double(raws);
  state.counters["raw_contacts"] = contacts.copy / double(raws);
  // How much of the frame's excess is the physics engine itself running slower in the game's
  // long-lived world (its layout, its listener, its idle pooled bodies) than in a new copy.
  if (inFrame.count > 0)
    state.counters["in_frame_step_over_raw_step"] = inFrame.seconds / double(inFrame.count) / rawStep;
}
BENCHMARK(BM_BusiestPlayFrame)->Iterations(3000)->UseManualTime()->Unit(benchmark::kMicrosecond);

// Seconds per frame of an arena of `scale` times the bodies, and the bodies it held.
bool ScaledFrameSeconds(int scale, int frames, double& perFrame, int& bodies, std::string& error) {
  ldbench::BusyArena arena(1, scale);
  if (!arena.ok()) {
    error = arena.error();
    return false;
  }
  for (int i = 0; i < kScaledWarmUpFrames; ++i) arena.frame();
  double total = 0;
  uint64_t steps = 0;
  for (int i = 0; i < frames; ++i) total += TimedFrame(arena, steps);
  if (const char* why = NotBusy(arena, steps)) {
    error = why;
    return false;
  }
  ld::RawPhysicsCopy raw(arena.session().rt().scene());
  bodies = raw.bodyCount();
  perFrame = total / frames;
  return true;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const std::size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// Rounds of the plain and the scaled arena taken in turn, so that a change of the machine's load
// between the two falls on one round's ratio, not on the figure: the median ratio of the rounds.
void BM_BodiesFourTimesTheBusiest(benchmark::State& state) {
  constexpr int kRounds = 5;
  std::vector<double> ones, fours, ratios;
  int bodiesOne = 0, bodiesFour = 0;
  std::string error;
  for (auto _ : state) {
    for (int r = 0; r < kRounds; ++r) {
      double one = 0, four = 0;
      if (!ScaledFrameSeconds(1, 240, one, bodiesOne, error) ||
          !ScaledFrameSeconds(4, 240, four, bodiesFour, error)) {
        state.SkipWithError(error.c_str());
        return;
      }
      ones.push_back(one);
      fours.push_back(four);
      ratios.push_back(four / one);
    }
  }
  state.counters["frame_us_x1"] = Median(ones) * 1e6;
  state.counters["frame_us_x4"] = Median(fours) * 1e6;
  state.counters["bodies_x1"] = bodiesOne;
  state.counters["bodies_x4"] = bodiesFour;
  state.counters["rounds"] = double(ratios.size());
  state.counters["cost_x4_over_x1"] = Median(ratios);
  state.counters["cost_x4_over_x1_lowest"] = *std::min_element(ratios.begin(), ratios.end());
  state.counters["cost_x4_over_x1_highest"] = *std::max_element(ratios.begin(), ratios.end());
}
BENCHMARK(BM_BodiesFourTimesTheBusiest)->Iterations(1)->Unit(benchmark::kSecond);

// A whole autoplay run as the binary plays it (menu, a run, back home), headless, with its
// settings in a file, every thread's mallocs counted from the end of the warm-up to the end of
// the run. Frames that change the scene load a whole scene and are counted apart.
void BM_AllocationsPerFrameOfAWholeRun(benchmark::State& state) {
  const long warmUp = state.range(0);
  long long steady = 0, sceneChanges = 0, steadyFrames = 0, changeFrames = 0, frames = 0;
  for (auto _ : state) {
    const std::string dir = (std::filesystem::temp_directory_path() / "ld-bench-allocs").string();
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    ld::AppOptions options;
    options.headless = true;
    options.autoplay = true;
    options.seed = 1;
    options.dataDir = dir;
    ld::ads::Reset();
    ld::GameApp app(options);
    std::string error;
    if (!app.prepare(error)) {
      state.SkipWithError(error.c_str());
      return;
    }
    ld::Session& session = app.session();
    ld::PlayerInputs inputs(session);
    ld::Autopilot pilot(session, inputs);
    ld::RunSummary summary;
    if (!session.start(0, error)) {
      state.SkipWithError(error.c_str());
      return;
    }
    while (app.event()) {
      pilot.act();
      if (pilot.finished() && summary.runOver()) break;
      const ld::Scene* before = &session.rt().scene();
      const bool counting = frames >= warmUp;
      if (counting) ldbench::StartCountingAllocations();
      app.iterate();
      const long long n = counting ? ldbench::StopCountingAllocations() : 0;
      inputs.frame = uint64_t(++frames);
      summary.afterFrame(session);
      if (!counting) continue;
      if (&session.rt().scene() != before) {
        sceneChanges += n;
        ++changeFrames;
      } else {
        steady += n;
        ++steadyFrames;
      }
    }
    app.quit();
    std::filesystem::remove_all(dir);
  }
  if (steadyFrames == 0) {
    state.SkipWithError("the run was over before the warm-up ended");
    return;
  }
  state.counters["frames"] = double(frames);
  state.counters["counted_frames"] = double(steadyFrames);
  state.counters["allocs_per_frame"] = double(steady) / double(steadyFrames);
  state.counters["allocs"] = double(steady);
  state.counters["scene_change_frames"] = double(changeFrames);
  state.counters["allocs_in_scene_changes"] = double(sceneChanges);
}
BENCHMARK(BM_AllocationsPerFrameOfAWholeRun)->Arg(600)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
