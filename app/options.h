#pragma once
// The command line of the lumendrift binary.
#include <cstdint>
#include <string>
#include <vector>

namespace ld {

/// Everything the command line can say; defaults are a windowed run of the menu.
struct AppOptions {
  bool headless = false;       ///< no window, no audio device, fixed frame time
  long long frames = -1;       ///< stop after this many frames; -1 runs until the game quits
  uint64_t seed = 1;           ///< seed of the run's random source
  std::string scene = "menu";  ///< "menu" or "play"
  std::string scenesDir;       ///< "" = the build's own scenes/ next to the executable
  std::string dataDir;         ///< "" = the user's data folder
  std::string script;          ///< a scenario script to run, or ""
  std::string screenshot;      ///< a PNG to save of the last frame, or ""
  int windowWidth = 0;         ///< the window's size in pixels; 0 = the default size
  int windowHeight = 0;
  std::string ads = "fill";                ///< simulated ad network: "fill", "nofill", "offline", "slow"
  bool verbose = false;                    ///< echo the debug log to stderr
  bool autoplay = false;                   ///< the built-in pilot plays one run
  bool summary = false;                    ///< print the run's summary as one JSON line at the end
  int safeArea[4] = {0, 0, 0, 0};          ///< safe-area insets in pixels: left, top, right, bottom
  std::string record;                      ///< a recording to write of the run, or ""
  std::string replay;                      ///< a recording to replay (headless), or ""
  long long balance = 0;                   ///< seeded autoplay runs to play as child processes; 0 = none
  std::string balanceCsv = "balance.csv";  ///< where the balance runs' table is written
  int balanceJobs = 0;                     ///< balance runs at a time; 0 = one per CPU this process may use
  bool help = false;                       ///< print the usage and stop
  bool version = false;                    ///< print "lumendrift <version>" and stop
};

/// The most runs one --balance may ask for: each takes seconds, and their results are held at once.
inline constexpr long long kMaxBalanceRuns = 100000;

/// What parsing the command line decided.
enum class ParseResult { Run, Help, Version, Error };

/// Parses argv[1..argc) into `out`; on Error, `error` holds one line naming the bad argument.
ParseResult ParseOptions(const std::vector<std::string>& args, AppOptions& out, std::string& error);

/// The usage text printed by --help and after a bad argument.
const char* UsageText();

/// The build index of a scene name ("menu" 0, "play" 1), or -1 when unknown.
int SceneIndexOf(const std::string& name);

}  // namespace ld
