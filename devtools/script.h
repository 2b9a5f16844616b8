#pragma once
// Scenario scripts: one command a line, run against a Session (docs/scripts.md).
#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

#include "app/session.h"

namespace ld {

/// One parsed script line.
struct ScriptLine {
  int number = 0;                  ///< 1-based line number in the file
  std::vector<std::string> words;  ///< the command and its arguments
  std::string rest;                ///< `set PATH Type.field VALUE`: the raw VALUE text
};

/// Parses script text; false with `error` ("FILE:LINE: ...") at the first line it cannot take.
bool ParseScript(const std::string& text, const std::string& fileName, std::vector<ScriptLine>& out,
                 std::string& error);

/// Runs scripts against a session: starts it when asked (or when a command first needs a running
/// game), runs frames within an optional total budget, and prints JSON lines to `out`.
class ScriptRunner {
 public:
  /// `startIndex` is the scene `start` loads unless the script says `scene`; `frameBudget` caps
  /// the frames of the whole run (-1: no cap).
  ScriptRunner(Session& session, int startIndex, long long frameBudget, std::ostream& out);
  /// Runs the lines in order; false with `error` ("FILE:LINE: ...") at the first one that fails.
  bool run(const std::vector<ScriptLine>& lines, const std::string& fileName, std::string& error);
  /// Runs one command; false with `error` (without the file and line).
  bool runLine(const ScriptLine& line, std::string& error);
  /// Frames left of the budget (-1: no cap).
  long long framesLeft() const { return budget_; }

 private:
  bool ensureStarted(std::string& error);
  Session& session_;
  int startIndex_;
  long long budget_;
  std::ostream& out_;
};

/// The largest script a run reads; the longest real ones are a few KiB.
inline constexpr std::uintmax_t kMaxScriptBytes = 1u << 20;

/// Reads and runs the script file `path`; returns the process exit code (0 done, 1 refused).
int RunScriptFile(const std::string& path, Session& session, int startIndex, long long frameBudget,
                  std::ostream& out, std::ostream& err);

}  // namespace ld
