#pragma once
// Seeded random play through the whole game: the menu, the play scene and back, with the game's
// invariants checked after every frame. A failing seed is reported with its frame so that
// LD_MONKEY_SEED=S replays exactly that run.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace ld {
class Session;
}

namespace ld::monkey {

/// How long one seeded run lasts.
struct RunOptions {
  uint64_t seed = 1;
  int frames = 3000;
};

/// What a run ended with: `ok`, or the first broken invariant and the frame it broke in.
struct RunResult {
  bool ok = true;
  long long frame = -1;
  std::string what;
  int scenesStarted = 0;      ///< scene changes seen (menu to play and back count one each)
  int actions = 0;            ///< inputs the monkey gave
  bool realAdThread = false;  ///< the ad network ran on its own thread (timing may differ on replay)
};

/// The invariants a monkey run checks after every frame, over whichever scene is active.
class Invariants {
 public:
  explicit Invariants(Session& session);
  ~Invariants();
  /// Forgets the previous scene; call once a scene has started (and before the first check).
  void sceneStarted();
  /// Checks every invariant after a frame; "" when all hold, else what broke.
  std::string check();

 private:
  class State;
  std::unique_ptr<State> state_;
};

/// Runs one seeded monkey run headless, with a file-backed settings store in a temporary folder.
/// Call from a test; the run is exactly repeatable from its seed.
RunResult Run(const RunOptions& options);

/// The seeds a test should run: LD_MONKEY_SEED alone when set, else 1..LD_MONKEY_SEEDS
/// (default `fallback`), offset by LD_MONKEY_FIRST (default 1) so shards can split a range.
std::vector<uint64_t> SeedsFromEnvironment(int fallback);

}  // namespace ld::monkey
