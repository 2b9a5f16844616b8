#pragma once
// The game as an application: the command line's options turned into a running game, in the
// shape init / event / iterate / quit so that any host can own the loop.
#include <chrono>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "app/options.h"
#include "app/session.h"
#include "platform/presenter.h"

namespace ld {

/// One run of the game from its options: a window or headless, stored settings, the first scene.
class GameApp {
 public:
  explicit GameApp(AppOptions options);
  ~GameApp();

  /// Opens the window and audio (unless headless) and the settings store; loads no scene yet.
  /// False with `error` when the window cannot be had.
  bool prepare(std::string& error);
  /// prepare() and then loads and starts the first scene; false with `error` when refused.
  bool init(std::string& error);
  /// Whether the run goes on: false once the window is closed, the game quits or the frame
  /// count of --frames is reached.
  bool event();
  /// Runs one frame: the fixed frame time headless, real time (paced to the target frame rate)
  /// in a window.
  void iterate();
  /// Saves the screenshot if asked for, writes the settings and ends the scene; false when a
  /// screenshot asked for was not written (the run then exits 1).
  bool quit();
  /// Runs scenario-script lines against the running game between two frames (a page's tests);
  /// returns the printed lines, ending with {"error":...} at a line that fails.
  std::string runScriptText(const std::string& text);

  /// The session the app drives (scripts use it directly).
  Session& session() { return session_; }
  /// The options the app was made with.
  const AppOptions& options() const { return options_; }
  /// Lines about how the run is set up (no audio device, settings in memory); also logged.
  const std::vector<std::string>& notices() const { return startLines_; }
  /// The scenes folder in use.
  const std::string& scenesDir() const { return scenesDir_; }

 private:
  void runFrame(Runtime& rt);
  AppOptions options_;
  std::unique_ptr<Presenter> presenter_;  // outlives the session, which points at it
  Session session_;
  std::string scenesDir_;
  std::vector<std::string> startLines_;  // for the log, once the runtime exists
  long long framesRun_ = 0;
  std::chrono::steady_clock::time_point lastFrame_{}, nextDeadline_{};
  bool paced_ = false;
  bool fixedFrames_ = false;  // script frames: fixed frame time
  bool quitDone_ = false;
  bool quitOk_ = true;
};

/// The lumendrift binary: parses `args` (without the program name), runs, returns the exit code
/// (0 done, 1 refused scene or script, 2 bad command line).
int RunApp(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace ld
