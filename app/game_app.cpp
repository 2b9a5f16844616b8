// The desktop and headless application around the Runtime.
#include "app/game_app.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>
#include <sstream>
#include <thread>

#include "build_settings.h"
#include "devtools/autopilot.h"
#include "devtools/recording.h"
#include "devtools/run_summary.h"
#include "devtools/script.h"
#include "devtools/window_inputs.h"
#include "platform/ads.h"
#include "platform/host.h"
#include "platform/os.h"
#include "platform/paths.h"

#include "platform/window.h"

namespace ld {

namespace {

/// The settings file in `dir`, creating the folder; "" (memory only) with a reason when it fails.
std::string SettingsPathIn(const std::string& dir, std::string& why) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (!std::filesystem::is_directory(dir, ec)) {
    why = "settings: cannot use the data folder " + dir + "; settings are kept in memory only";
    return {};
  }
  std::string path = dir;
  if (path.back() != '/') path += '/';
  return path + "settings.dat";
}

/// Whether `dir` is a folder whose entries can be listed; the reason when not.
bool ReadableFolder(const std::string& dir, std::string& why) {
  std::error_code ec;
  if (!std::filesystem::exists(dir, ec)) {
    why = "no such folder";
    return false;
  }
  if (!std::filesystem::is_directory(dir, ec)) {
    why = "not a folder";
    return false;
  }
  std::filesystem::directory_iterator it(dir, ec);
  if (ec) {
    why = ec.message();
    return false;
  }
  return true;
}

/// Whether `path` is a file that opens for reading.
bool ReadableFile(const std::string& path) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return false;
  std::ifstream in(path, std::ios::binary);
  return in.good() && in.peek() != std::ifstream::traits_type::eof();
}

/// Whether a window would be seen: an X or Wayland display, a console's graphics device, or a
/// video driver picked on purpose (SDL_VIDEODRIVER). With none of them the window library falls
/// back to an invisible off-screen window and the game would run where nobody can see it.
bool DisplayAvailable() {
  if (host::HasScreen()) return true;
  for (const char* name : {"SDL_VIDEODRIVER", "DISPLAY", "WAYLAND_DISPLAY"})
    if (const char* v = std::getenv(name); v && *v) return true;
  std::error_code ec;
  for (std::filesystem::directory_iterator it("/dev/dri", ec), end; !ec && it != end; it.increment(ec))
    if (it->path().filename().string().rfind("card", 0) == 0) return true;
  return false;
}

}  // namespace

GameApp::GameApp(AppOptions options) : options_(std::move(options)) {}

GameApp::~GameApp() { quit(); }

bool GameApp::prepare(std::string& error) {
  scenesDir_ = options_.scenesDir;
  if (scenesDir_.empty()) scenesDir_ = ExecutableDir() + "scenes";
  // Without its scenes the game has nothing to run; say so before a window opens.
  if (std::string why; !ReadableFolder(scenesDir_, why)) {
    error = "cannot read the scenes folder " + scenesDir_ + " (" + why + "); give another with --scenes DIR";
    return false;
  }
  session_.setScenesDir(scenesDir_);
  session_.setSeed(options_.seed);
  ads::SetNetworkMode(options_.ads);

  // A replay starts from the recorded settings, in memory, and leaves the player's file alone.
  if (options_.replay.empty()) {
    std::string dataDir = options_.dataDir, why;
    if (dataDir.empty()) dataDir = UserDataDir("lumendrift", why);
    std::string settingsPath = dataDir.empty() ? std::string() : SettingsPathIn(dataDir, why);
    if (!settingsPath.empty()) session_.useSettingsFile(settingsPath);
    else startLines_.push_back(why.empty() ? "settings: kept in memory only" : why);
  }

  RuntimeOptions& ro = session_.runtimeOptions();
  ro.headless = options_.headless;
  if (!options_.headless) {
    WindowOptions wo;
    wo.title = "Lumen Drift";
    wo.fontPath = ExecutableDir() + "data/DejaVuSans.ttf";
    // A window without its font would show buttons with no labels: refuse to start instead.
    if (!ReadableFile(wo.fontPath)) {
      error =
          "cannot read the font " + wo.fontPath + "; rebuild the game to restore it, or run with --headless";
      return false;
    }
    if (!DisplayAvailable()) {
      error = "no display (DISPLAY and WAYLAND_DISPLAY are not set); run with --headless";
      return false;
    }
    wo.screenshotPath = options_.screenshot;
    if (options_.windowWidth > 0) {
      wo.width = options_.windowWidth;
      wo.height = options_.windowHeight;
    }
    if (options_.frames > 0 && !options_.screenshot.empty())
      wo.screenshotFrame = static_cast<int>(options_.frames);
    for (int i = 0; i < 4; ++i) wo.safeArea[i] = float(options_.safeArea[i]);
    presenter_ = CreateWindowPresenter(wo, error);
    if (!presenter_) return false;
    // A player's window shares through the clipboard and opens links in the browser.
    os::SetBackend(os::CreateSystemBackend());
    std::string audioMessage;
    auto audio = CreateMixerAudio(audioMessage);
    if (audio) session_.setAudio(std::move(audio));
    if (!audioMessage.empty()) startLines_.push_back(audioMessage);
    session_.frameDriver = [this](Runtime& rt) { runFrame(rt); };
  }

  session_.onRuntimeCreated = [this](Runtime& rt) {
    // Lines the runtime wrote while it was made (a damaged settings file) reached stderr already.
    rt.setLogEcho(options_.verbose);
    rt.setPresenter(presenter_.get());
    for (auto& line : startLines_) rt.log(line);
  };
  return true;
}

bool GameApp::init(std::string& error) {
  if (!prepare(error)) return false;
  return session_.start(SceneIndexOf(options_.scene), error);
}

bool GameApp::event() {
  if (!session_.started()) return false;
  Runtime& rt = session_.rt();
  if (rt.quitRequested()) return false;
  if (presenter_ && presenter_->closeRequested()) return false;
  return options_.frames < 0 || framesRun_ < options_.frames;
}

void GameApp::iterate() {
  if (session_.started()) framesRun_ += session_.frames(1);
}

void GameApp::runFrame(Runtime& rt) {
  using clock = std::chrono::steady_clock;
  auto now = clock::now();
  if (!paced_) {
    paced_ = true;
    lastFrame_ = now;
    nextDeadline_ = now;
  }
  float dt = std::chrono::duration<float>(now - lastFrame_).count();
  if (dt <= 0 || fixedFrames_) dt = rt.options().fixedFrameTime;
  lastFrame_ = now;
  rt.iterate(dt);
  // The browser times the frames itself and must never be kept waiting.
  if (host::PacesFrames()) return;

  // Sleep until the next frame's deadline; a late frame moves the deadlines instead of
  // rushing the frames after it.
  int fps = rt.targetFrameRate() > 0 ? rt.targetFrameRate() : 60;
  auto period = std::chrono::duration_cast<clock::duration>(std::chrono::duration<double>(1.0 / fps));
  nextDeadline_ += period;
  auto after = clock::now();
  if (nextDeadline_ < after - period) nextDeadline_ = after;
  else std::this_thread::sleep_until(nextDeadline_);
}

std::string GameApp::runScriptText(const std::string& text) {
  std::ostringstream out;
  std::vector<ScriptLine> lines;
  std::string error;
  if (!ParseScript(text, "script", lines, error)) return out.str() + Json{{"error", error}}.dump() + "\n";
  if (!session_.started()) return Json{{"error", "the game has not started"}}.dump() + "\n";
  ScriptRunner runner(session_, session_.activeScene(), -1, out);
  // Script frames step game time at the headless rate, however long the browser takes.
  fixedFrames_ = true;
  for (const ScriptLine& line : lines) {
    if (runner.runLine(line, error)) continue;
    out << Json{{"error", "script:" + std::to_string(line.number) + ": " + error}}.dump() << '\n';
    break;
  }
  fixedFrames_ = false;
  return out.str();
}

bool GameApp::quit() {
  if (quitDone_) return quitOk_;
  quitDone_ = true;
  // A run that reached its --frames count saved that frame as it drew it; every other end (the
  // window closed, the game quit, a script) saves the last frame drawn now, over any older file.
  const bool savedInDraw = options_.frames > 0 && session_.started() &&
                           static_cast<long long>(session_.rt().frameCount()) >= options_.frames;
  if (presenter_ && !options_.screenshot.empty() && !savedInDraw) {
    const bool saved = session_.started() && presenter_->screenshot(options_.screenshot);
    if (!saved) {
      const std::string line = "screenshot: " + options_.screenshot + " was not written (" +
                               (session_.started() ? "the frame could not be saved" : "no frame was drawn") +
                               ")";
      if (session_.started()) session_.rt().warn(line);
      else std::fprintf(stderr, "%s\n", line.c_str());
      quitOk_ = false;
    }
  }
  if (presenter_ && presenter_->screenshotFailed()) quitOk_ = false;
  session_.shutdown();
  return quitOk_;
}

namespace {

/// While alive (and asked to), SIGINT and SIGTERM only note that the run should stop.
class StopOnInterrupt {
 public:
  explicit StopOnInterrupt(bool active) : active_(active) {
    if (!active_) return;
    Flag() = 0;
    previousInt_ = std::signal(SIGINT, Note);
    previousTerm_ = std::signal(SIGTERM, Note);
  }
  ~StopOnInterrupt() {
    if (!active_) return;
    std::signal(SIGINT, previousInt_);
    std::signal(SIGTERM, previousTerm_);
  }
  StopOnInterrupt(const StopOnInterrupt&) = delete;
  StopOnInterrupt& operator=(const StopOnInterrupt&) = delete;
  bool requested() const { return active_ && Flag() != 0; }

 private:
  static volatile std::sig_atomic_t& Flag() {
    static volatile std::sig_atomic_t flag = 0;
    return flag;
  }
  static void Note(int) { Flag() = 1; }
  bool active_;
  void (*previousInt_)(int) = SIG_DFL;
  void (*previousTerm_)(int) = SIG_DFL;
};

/// A run under the tools: the pilot or a replay gives the inputs, a recorder and the summary
/// watch. A replay's recording is checked before anything runs.
int RunWithTools(AppOptions options, std::ostream& out, std::ostream& err) {
  std::string error;
  Recording played;
  if (!options.replay.empty()) {
    if (!LoadRecording(options.replay, played, error)) {
      err << "lumendrift: " << error << '\n';
      return 1;
    }
    options.headless = true;
    options.seed = played.seed;
    options.scene = played.firstScene == 1 ? "play" : "menu";
    options.ads = played.ads;
  }
  // The simulated ad network outlives runs in one process; each tool run starts it afresh.
  ads::Reset();
  GameApp app(options);
  if (!app.prepare(error)) {
    err << error << '\n';
    return 1;
  }
  if (!options.verbose)
    for (auto& line : app.notices()) err << line << '\n';
  Session& session = app.session();
  if (!options.replay.empty()) {
    session.settings().clear();
    for (auto& [key, value] : played.settings) session.settings().setInt(key, value);
  }
  PlayerInputs inputs(session);
  Recorder recorder;
  Replayer replayer(played);
  const bool recording = !options.record.empty(), replaying = !options.replay.empty();
  // A window's inputs reach the game in the frame's event step: they are watched there, and a
  // replay gives them back there.
  std::optional<WindowInputRecorder> windowInputs;
  ReplayEventStep replayEvents(replayer, inputs);
  if ((recording && !options.headless) || replaying) {
    auto created = session.onRuntimeCreated;
    session.onRuntimeCreated = [&, created](Runtime& rt) {
      if (created) created(rt);
      if (replaying) rt.setPresenter(&replayEvents);
      else if (rt.presenter()) rt.setPresenter(&windowInputs.emplace(*rt.presenter(), inputs));
    };
  }
  Autopilot pilot(session, inputs);
  RunSummary summary;
  uint64_t frames = 0;
  if (!played.frameTimes.empty()) {
    // A windowed recording: its frames run at their recorded lengths, still without a window.
    session.runtimeOptions().headless = false;
    session.frameDriver = [&played, &frames](Runtime& rt) {
      rt.iterate(played.frameTimes[std::min<std::size_t>(frames, played.frameTimes.size() - 1)]);
    };
  }
  if (replaying && ScenesFingerprint(app.scenesDir()) != played.scenes) {
    err << "lumendrift: recording " << options.replay << ": it was made with other scene data than "
        << app.scenesDir() << '\n';
    return 1;
  }
  if (recording)
    recorder.begin(session, options.seed, SceneIndexOf(options.scene), options.ads,
                   ScenesFingerprint(app.scenesDir()), inputs);
  if (!session.start(SceneIndexOf(options.scene), error)) {
    err << error << '\n';
    return 1;
  }

  // Ctrl+C ends a headless recording run between frames, so that what it recorded is kept.
  StopOnInterrupt interrupt(recording && options.headless);
  auto began = std::chrono::steady_clock::now();
  int code = 0;
  while (app.event() && !interrupt.requested()) {
    if (replaying) {
      if (replayer.done(frames)) break;
      replayer.beforeFrame(inputs);
    } else if (options.autoplay) {
      pilot.act();
      if (pilot.finished() && summary.runOver()) break;
    }
    app.iterate();
    inputs.frame = ++frames;
    if (recording) {
      recorder.afterFrame(session);
      // Kept as it goes: a run that never gets to its end (a crash) leaves the part saved last.
      if (frames % kRecordingSaveEvery == 0 && !recorder.save(options.record, false, error))
        err << "lumendrift: " << error << '\n';
    }
    summary.afterFrame(session);
    if (replaying && !replayer.afterFrame(session, frames)) {
      err << replayer.mismatch() << '\n';
      code = 1;
      break;
    }
  }
  if (replaying && code == 0) {
    if (frames < played.frames) {
      err << "replay stopped after " << frames << " of " << played.frames << " recorded frames\n";
      code = 1;
    } else if (replayer.matched() != played.checkpoints.size()) {
      err << "replay compared " << replayer.matched() << " of " << played.checkpoints.size()
          << " checkpoints\n";
      code = 1;
    } else {
      out << "replay matched: " << frames << " frames, " << replayer.matched() << " checkpoints compared";
      out << (played.complete ? "\n"
                              : "; the recording is incomplete (its run was cut short), so only its start "
                                "was replayed\n");
    }
  }
  double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
  if (interrupt.requested()) err << "lumendrift: interrupted after " << frames << " frames\n";
  if (recording && !recorder.save(options.record, !interrupt.requested(), error)) {
    err << "lumendrift: " << error << '\n';
    code = 1;
  }
  if (options.summary) out << summary.json(session, wall) << '\n';
  if (!app.quit()) code = 1;
  return code;
}

}  // namespace

int RunApp(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  AppOptions options;
  std::string error;
  switch (ParseOptions(args, options, error)) {
    case ParseResult::Error:
      err << "lumendrift: " << error << '\n' << UsageText();
      return 2;
    case ParseResult::Help:
      out << UsageText();
      return 0;
    case ParseResult::Version:
      out << "lumendrift " << build::VERSION << '\n';
      return 0;
    case ParseResult::Run:
      break;
  }
  if (options.balance > 0) {  // it starts copies of the binary itself: see main()
    err << "lumendrift: --balance runs from the lumendrift binary only\n";
    return 2;
  }

  if (options.headless && !options.screenshot.empty())
    err << "lumendrift: --screenshot needs a window; no screenshot is taken in a headless run\n";
  if (options.script.empty() &&
      (options.autoplay || options.summary || !options.record.empty() || !options.replay.empty()))
    return RunWithTools(options, out, err);
  GameApp app(options);
  // The player hears about a silent or forgetful run even without --verbose.
  auto tell = [&] {
    if (!options.verbose)
      for (auto& line : app.notices()) err << line << '\n';
  };
  if (!options.script.empty()) {
    if (!app.prepare(error)) {
      err << error << '\n';
      return 1;
    }
    tell();
    int code =
        RunScriptFile(options.script, app.session(), SceneIndexOf(options.scene), options.frames, out, err);
    if (!app.quit()) code = 1;
    return code;
  }
  // The host owns the loop (the browser returns from Run at once and calls the steps later),
  // so the app lives on the heap until quit.
  auto shared = std::make_shared<GameApp>(options);
  host::SetScriptHandler([shared](const std::string& text) { return shared->runScriptText(text); });
  host::Loop loop;
  loop.init = [shared, &err, tellOf = options.verbose] {
    std::string why;
    bool ok = shared->init(why);
    if (!tellOf)
      for (auto& line : shared->notices()) err << line << '\n';
    if (!ok) err << why << '\n';
    return ok;
  };
  loop.event = [shared] { return shared->event(); };
  loop.iterate = [shared] { shared->iterate(); };
  loop.quit = [shared] { return shared->quit(); };
  return host::Run(std::move(loop));
}

}  // namespace ld
