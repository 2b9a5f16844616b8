#pragma once
// Running the game binary (or any program) as a child process, without a shell, and reading
// back what it printed, how it ended and what it cost.
#include <string>
#include <vector>

namespace ld {

/// How a child process ended.
struct ChildResult {
  bool started = false;    ///< false: it could not be started (`error` says why)
  int exitCode = -1;       ///< its exit status, or -1 when a signal ended it
  int signal = 0;          ///< the signal that ended it, or 0
  std::string out;         ///< everything it wrote on stdout
  std::string err;         ///< what it wrote on stderr (the first 64 KiB)
  double wallSeconds = 0;  ///< from start to exit
  long peakRssKiB = 0;     ///< its peak resident memory (sampled every 10 ms while it runs)
  std::string error;       ///< why it could not be started
};

/// Runs `program` with `args` (passed as they are, never through a shell), stdout and stderr
/// captured, and waits for it. Safe to call from several threads at once.
ChildResult RunChild(const std::string& program, const std::vector<std::string>& args);

/// The path of the running executable, or "" when the system does not say.
std::string SelfExecutable();

}  // namespace ld
