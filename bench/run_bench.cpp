// Whole runs of the binary as a child process (wall time and peak memory), how balance runs
// scale over the cores, and the start-up time to the first drawn frame in a window next to a
// bare window's in the same run.
//
//   build/lumendrift_bench --benchmark_filter='WholeRun|BalanceScaling'
//   xvfb-run -a build/lumendrift_bench --benchmark_filter='Startup'
#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <sstream>
#include <thread>
#include <vector>

#include "app/session.h"
#include "devtools/balance.h"
#include "devtools/child_run.h"
#include "platform/bench_support.h"
#include "platform/window.h"

namespace {

using Clock = std::chrono::steady_clock;
const std::string kBinary = std::string(LD_BUILD_DIR) + "/lumendrift";
const std::string kBenchBinary = std::string(LD_BUILD_DIR) + "/lumendrift_bench";
constexpr int kWidth = 1280, kHeight = 720;

// A fresh settings folder per run, so an earlier run's stored score cannot change this one.
struct TempDir {
  std::string path;
  TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "ld-bench-XXXXXX").string();
    if (mkdtemp(pattern.data())) path = pattern;
  }
  ~TempDir() {
    std::error_code ec;
    if (!path.empty()) std::filesystem::remove_all(path, ec);
  }
};

// The last line of `out` that reads as a JSON object, or null.
nlohmann::json LastJsonLine(const std::string& out) {
  std::istringstream lines(out);
  nlohmann::json last;
  for (std::string line; std::getline(lines, line);) {
    if (line.empty() || line.front() != '{') continue;
    auto j = nlohmann::json::parse(line, nullptr, false);
    if (!j.is_discarded()) last = std::move(j);
  }
  return last;
}

void BM_WholeRun(benchmark::State& state) {
  const std::vector<std::string> args = {"--headless", "--autoplay", "--summary", "--seed",
                                         std::to_string(state.range(0))};
  double wall = 0, frames = 0, simulated = 0;
  long peak = 0;
  for (auto _ : state) {
    TempDir data;
    std::vector<std::string> a = args;
    a.insert(a.end(), {"--data-dir", data.path});
    ld::ChildResult r = ld::RunChild(kBinary, a);
    nlohmann::json summary = LastJsonLine(r.out);
    if (r.exitCode != 0 || !summary.is_object() || !summary.contains("frames")) {
      state.SkipWithError(!r.started ? r.error.c_str() : "the run did not exit 0 with a summary line");
      return;
    }
    wall += r.wallSeconds;
    peak = std::max(peak, r.peakRssKiB);
    frames += summary["frames"].get<double>();
    simulated += summary.value("simulated_seconds", 0.0);
    state.SetLabel(summary.value("outcome", std::string("?")) + " at level " +
                   std::to_string(summary.value("level", 0)));
  }
  const double runs = double(state.iterations());
  state.counters["wall_seconds"] = wall / runs;
  state.counters["frames"] = frames / runs;
  state.counters["frames_per_wall_second"] = frames / wall;
  state.counters["times_real_time"] = simulated / wall;
  state.counters["peak_rss_MiB"] = double(peak) / 1024.0;
}
BENCHMARK(BM_WholeRun)->DenseRange(1, 3)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

double SecondsOf(const std::function<void()>& work) {
  const auto t0 = Clock::now();
  work();
  return std::chrono::duration<double>(Clock::now() - t0).count();
}

// Runs `count` jobs on `workers` threads, each thread taking the next job as soon as it is free.
void OnWorkers(int workers, int count, const std::function<void()>& job) {
  std::atomic<int> next{0};
  std::vector<std::thread> pool;
  pool.reserve(size_t(workers));
  for (int i = 0; i < workers; ++i)
    pool.emplace_back([&] {
      while (next++ < count) job();
    });
  for (std::thread& t : pool) t.join();
}

// Balance runs' scaling over N cores, two ways, each next to the machine's own ceiling (the same
// ratio for a program that only computes); everything takes turns within one iteration.
// - One round: the wall time of one run played alone over that of N runs of the same seed played
//   N at a time through the balance runner (1.0 = N cores do N times the work in the same time;
//   the same seed, so that no run waits for a longer one). The round lasts as long as its slowest
//   run, so a run that lands on a core another program is busy on costs the whole round.
// - Throughput, as balance runs are used (hundreds of seeds through a few workers): k runs of
//   seed 1 played one after another by one worker over N*k runs of it through N workers, each
//   worker starting the next run as soon as its last one ends.
// Both sides of each ratio go through the same runner, with the same child start-up and a fresh
// data folder per run: they differ only in how many runs are under way at once.
void BM_BalanceScaling(benchmark::State& state) {
  const int jobs = int(state.range(0));
  constexpr int kRunsPerWorker = 4;
  const std::vector<std::string> args = ld::BalanceChildArgs(ld::AppOptions{});
  std::atomic<bool> failed{false};
  auto play = [&](int runs, int workers) {
    for (const ld::BalanceRun& r :
         ld::PlayBalanceRuns(kBinary, std::vector<uint64_t>(size_t(runs), 1), args, workers, "", nullptr))
      if (!r.finished) failed = true;
  };
  auto spin = [&](int loops, int workers) {
    OnWorkers(workers, loops, [&] {
      if (ld::RunChild(kBenchBinary, {"--cpu-loop"}).exitCode != 0) failed = true;
    });
  };
  double load[1] = {0};
  getloadavg(load, 1);
  std::vector<double> alone, together, loopAlone, loopTogether;
  std::vector<double> inTurn, throughN, loopInTurn, loopThroughN;
  for (auto _ : state) {
    alone.push_back(SecondsOf([&] { play(1, 1); }));
    together.push_back(SecondsOf([&] { play(jobs, jobs); }));
    loopAlone.push_back(SecondsOf([&] { spin(1, 1); }));
    loopTogether.push_back(SecondsOf([&] { spin(jobs, jobs); }));
    inTurn.push_back(SecondsOf([&] { play(kRunsPerWorker, 1); }));
    throughN.push_back(SecondsOf([&] { play(jobs * kRunsPerWorker, jobs); }));
    loopInTurn.push_back(SecondsOf([&] { spin(kRunsPerWorker, 1); }));
    loopThroughN.push_back(SecondsOf([&] { spin(jobs * kRunsPerWorker, jobs); }));
  }
  if (failed) {
    state.SkipWithError("a run or a loop did not finish");
    return;
  }
  state.counters["run_alone_s"] = Median(alone);
  state.counters["runs_together_s"] = Median(together);
  state.counters["runs_scaling_of_N"] = Median(alone) / Median(together);
  state.counters["cpu_loop_scaling_of_N"] = Median(loopAlone) / Median(loopTogether);
  state.counters["runs_per_worker"] = kRunsPerWorker;
  state.counters["runs_one_worker_s"] = Median(inTurn);
  state.counters["runs_N_workers_s"] = Median(throughN);
  state.counters["runs_throughput_scaling_of_N"] = Median(inTurn) / Median(throughN);
  state.counters["cpu_loop_throughput_scaling_of_N"] = Median(loopInTurn) / Median(loopThroughN);
  state.counters["load_average_before"] = load[0];
}
BENCHMARK(BM_BalanceScaling)->Arg(4)->Arg(15)->Iterations(5)->Unit(benchmark::kSecond)->UseRealTime();

// Window, font, menu scene and one drawn frame, read back so the frame is known to be done.
double GameFirstFrameSeconds(std::string& error) {
  const auto t0 = Clock::now();
  ld::WindowOptions wo;
  wo.width = kWidth;
  wo.height = kHeight;
  wo.fontPath = std::string(LD_BUILD_DIR) + "/data/DejaVuSans.ttf";
  std::unique_ptr<ld::Presenter> presenter = ld::CreateWindowPresenter(wo, error);
  if (!presenter) return -1;
  {
    ld::Session session;
    session.setScenesDir(std::string(LD_BUILD_DIR) + "/scenes");
    session.onRuntimeCreated = [&](ld::Runtime& rt) { rt.setPresenter(presenter.get()); };
    if (!session.start(0, error)) return -1;
    session.frames(1);
    if (!ld::ReadBackNewestWindow()) {
      error = "cannot read the game's frame back";
      return -1;
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - t0).count();
    session.shutdown();
    return seconds;
  }
}

// Without a display the window library falls back to an invisible window, which times nothing
// a player would wait for.
bool DisplayPresent() {
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"})
    if (const char* v = std::getenv(name); v && *v) return true;
  return false;
}

void BM_StartupToFirstFrame(benchmark::State& state) {
  if (!DisplayPresent()) {
    state.SkipWithError("skipped: no display (run under xvfb-run, or tools/bench.sh)");
    return;
  }
  double game = 0, bare = 0;
  for (auto _ : state) {
    std::string error;
    const double b = ld::BareWindowFirstFrameSeconds(kWidth, kHeight, error);
    const double g = b < 0 ? -1 : GameFirstFrameSeconds(error);
    if (b < 0 || g < 0) {
      state.SkipWithError(("skipped: " + error + " (run under xvfb-run)").c_str());
      return;
    }
    bare += b;
    game += g;
  }
  const double n = double(state.iterations());
  state.counters["startup_ms"] = game / n * 1e3;
  state.counters["bare_window_ms"] = bare / n * 1e3;
  state.counters["startup_over_bare"] = game / bare;
}
BENCHMARK(BM_StartupToFirstFrame)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();

// Cold start-up as whole processes, with an audio device (the disk driver when none is set):
// the game until its first menu frame is drawn (--frames 1), next to a bare SDL program that
// opens a window and an audio device and presents one frame, taking turns.
void BM_ColdStartupOfWholeProcesses(benchmark::State& state) {
  if (!DisplayPresent()) {
    state.SkipWithError("skipped: no display (run under xvfb-run, or tools/bench.sh)");
    return;
  }
  setenv("SDL_AUDIODRIVER", "disk", 0);
  setenv("SDL_DISKAUDIOFILE", "/dev/null", 0);
  std::vector<double> game, bare;
  for (auto _ : state) {
    TempDir data;
    // Who goes first changes every turn, so neither always finds the other's leftovers.
    ld::ChildResult b, g;
    auto runBare = [&] { b = ld::RunChild(kBenchBinary, {"--bare-first-frame"}); };
    auto runGame = [&] { g = ld::RunChild(kBinary, {"--frames", "1", "--data-dir", data.path}); };
    if (game.size() % 2 == 0) {
      runBare();
      runGame();
    } else {
      runGame();
      runBare();
    }
    if (b.exitCode != 0 || g.exitCode != 0) {
      state.SkipWithError(("skipped: " + (b.exitCode != 0 ? b.err : g.err)).c_str());
      return;
    }
    bare.push_back(b.wallSeconds);
    game.push_back(g.wallSeconds);
  }
  const double g = Median(game), b = Median(bare);
  state.counters["startup_median_ms"] = g * 1e3;
  state.counters["bare_program_median_ms"] = b * 1e3;
  state.counters["startup_over_bare"] = g / b;
}
BENCHMARK(BM_ColdStartupOfWholeProcesses)->Iterations(9)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
