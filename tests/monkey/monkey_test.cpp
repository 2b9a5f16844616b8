// Seeded monkey runs over the menu and the play scene. LD_MONKEY_SEEDS=N runs seeds 1..N
// (default 50), LD_MONKEY_SEED=S replays one seed, LD_MONKEY_FRAMES sets the frames per seed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>

#include "monkey.h"

namespace {

int FramesPerSeed() {
  const char* v = std::getenv("LD_MONKEY_FRAMES");
  int n = v ? std::atoi(v) : 0;
  return n > 0 ? n : 3000;
}

TEST(Monkey, SeededRunsKeepEveryInvariant) {
  const int frames = FramesPerSeed();
  int scenes = 0;
  long long actions = 0;
  const auto seeds = ld::monkey::SeedsFromEnvironment(50);
  for (uint64_t seed : seeds) {
    // Written before the run, so a crash still tells which seed it was.
    std::cout << "monkey seed " << seed << std::endl;
    ld::monkey::RunResult r = ld::monkey::Run({seed, frames});
    scenes += r.scenesStarted;
    actions += r.actions;
    if (!r.ok) {
      ADD_FAILURE() << "monkey seed " << seed << " failed at frame " << r.frame << ": " << r.what
                    << "\n  replay: LD_MONKEY_SEED=" << seed << " test_monkey --gtest_filter=Monkey.*"
                    << (r.realAdThread ? " (its ads came from the network's own thread: timing may differ)"
                                       : "");
      std::cout << "MONKEY FAIL seed=" << seed << " frame=" << r.frame << " " << r.what << std::endl;
    }
  }
  // The runs are only worth something if they walk between the scenes.
  std::cout << "monkey: " << seeds.size() << " seeds of " << frames << " frames, " << actions << " inputs, "
            << scenes << " scene changes" << std::endl;
  if (seeds.size() >= 10) {
    EXPECT_GT(scenes, 0) << "no run left the menu";
  }
}

}  // namespace
