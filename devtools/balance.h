#pragma once
// Balance runs: many seeded autoplay runs of the game as child processes, at most one per core
// at a time, summed up as how far the runs got and how they ended.
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

#include "app/options.h"
#include "devtools/child_run.h"

namespace ld {

/// One finished balance run, as its summary line told it.
struct BalanceRun {
  uint64_t seed = 0;
  bool finished = false;  ///< exited 0 and printed a summary
  int exitCode = -1;      ///< the child's exit status (-1: a signal or no start)
  std::string outcome;    ///< the summary's outcome, or "failed"
  int level = 0;          ///< the highest level reached (1..12), 0 when unknown
  int score = 0;
  long long frames = 0;
  double simulatedSeconds = 0;
  double wallSeconds = 0;
  int revives = 0;
  long peakRssKiB = 0;
  std::string problem;  ///< why a run did not finish (its last error line, a signal, ...)
};

/// The ways a run can end, in the order the table lists them.
const std::vector<std::string>& BalanceOutcomes();

/// Reads the run of `seed` from what its child process did; a crash, a non-zero exit or a
/// missing or malformed summary makes a run that did not finish.
BalanceRun ReadBalanceRun(uint64_t seed, const ChildResult& child);

/// The arguments a balance run's child gets besides its seed and data folder (from `options`).
std::vector<std::string> BalanceChildArgs(const AppOptions& options);

/// Plays one run of `program` per entry of `seeds` (a seed may come more than once: the scaling
/// benchmark plays one run many times), at most `parallel` at a time, each in a fresh data folder
/// (starting from `settingsFile` when it exists); `onDone(done, count)` is called after each
/// run. Results are in the order of `seeds`.
std::vector<BalanceRun> PlayBalanceRuns(const std::string& program, const std::vector<uint64_t>& seeds,
                                        const std::vector<std::string>& args, int parallel,
                                        const std::string& settingsFile,
                                        const std::function<void(long long, long long)>& onDone);

/// The table of the runs: per level the share of runs that reached it, then the share of each
/// way of ending.
void WriteBalanceTable(const std::vector<BalanceRun>& runs, std::ostream& out);

/// Writes one CSV row per run to `path`; false with `error` when the file cannot be written.
bool WriteBalanceCsv(const std::vector<BalanceRun>& runs, const std::string& path, std::string& error);

/// The number of CPUs this process may run on (its affinity mask), at least 1.
int UsableCpus();

/// --balance N: plays the runs, shows progress on `err`, the table on `out`, writes the CSV.
/// 0 when every run finished, 1 when one did not or the CSV failed.
int RunBalance(const AppOptions& options, std::ostream& out, std::ostream& err);

}  // namespace ld
