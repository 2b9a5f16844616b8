// The desktop and headless application around the Runtime.
#include "app/game_app.h"

#include <cstdio>
#include <filesystem>
#include <ostream>
#include <thread>

#include "app/script.h"
#include "build_settings.h"
#include "platform/ads.h"
#include "platform/paths.h"

#if __has_include("platform/window.h")
#include "platform/window.h"
#define LD_HAVE_WINDOW 1
#else
#define LD_HAVE_WINDOW 0
#endif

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

}  // namespace

GameApp::GameApp(AppOptions options) : options_(std::move(options)) {}

GameApp::~GameApp() { quit(); }

bool GameApp::prepare(std::string& error) {
  scenesDir_ = options_.scenesDir;
  if (scenesDir_.empty()) scenesDir_ = ExecutableDir() + "scenes";
  session_.setScenesDir(scenesDir_);
  session_.setSeed(options_.seed);
  ads::SetNetworkMode(options_.ads);

  std::string dataDir = options_.dataDir, why;
  if (dataDir.empty()) dataDir = UserDataDir(why);
  std::string settingsPath = dataDir.empty() ? std::string() : SettingsPathIn(dataDir, why);
  if (!settingsPath.empty()) session_.useSettingsFile(settingsPath);
  else startLines_.push_back(why.empty() ? "settings: kept in memory only" : why);

  RuntimeOptions& ro = session_.runtimeOptions();
  ro.headless = options_.headless;
  if (!options_.headless) {
#if LD_HAVE_WINDOW
    WindowOptions wo;
    wo.fontPath = ExecutableDir() + "data/DejaVuSans.ttf";
    wo.screenshotPath = options_.screenshot;
    if (options_.frames > 0 && !options_.screenshot.empty()) wo.screenshotFrame = static_cast<int>(options_.frames);
    presenter_ = CreateWindowPresenter(wo, error);
    if (!presenter_) return false;
    std::string audioMessage;
    auto audio = CreateMixerAudio(audioMessage);
    if (audio) session_.setAudio(std::move(audio));
    if (!audioMessage.empty()) startLines_.push_back(audioMessage);
    session_.frameDriver = [this](Runtime& rt) { runFrame(rt); };
#else
    error = "this build has no window; run with --headless";
    return false;
#endif
  }

  session_.onRuntimeCreated = [this](Runtime& rt) {
    // Lines the runtime wrote while it was made (a damaged settings file) are echoed too.
    if (options_.verbose)
      for (auto& line : rt.logLines()) std::fprintf(stderr, "%s\n", line.c_str());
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
  if (dt <= 0) dt = rt.options().fixedFrameTime;
  lastFrame_ = now;
  rt.iterate(dt);

  // Sleep until the next frame's deadline; a late frame moves the deadlines instead of
  // rushing the frames after it.
  int fps = rt.targetFrameRate() > 0 ? rt.targetFrameRate() : 60;
  auto period = std::chrono::duration_cast<clock::duration>(std::chrono::duration<double>(1.0 / fps));
  nextDeadline_ += period;
  auto after = clock::now();
  if (nextDeadline_ < after - period) nextDeadline_ = after;
  else std::this_thread::sleep_until(nextDeadline_);
}

void GameApp::quit() {
  if (quitDone_) return;
  quitDone_ = true;
  if (presenter_ && !options_.screenshot.empty() && session_.started()) {
    std::error_code ec;
    if (!std::filesystem::exists(options_.screenshot, ec) && !presenter_->screenshot(options_.screenshot))
      session_.rt().log("screenshot: cannot write " + options_.screenshot);
  }
  session_.shutdown();
}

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

  if (options.headless && !options.screenshot.empty())
    err << "lumendrift: --screenshot needs a window; no screenshot is taken in a headless run\n";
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
    int code = RunScriptFile(options.script, app.session(), SceneIndexOf(options.scene), options.frames, out, err);
    app.quit();
    return code;
  }
  bool ok = app.init(error);
  tell();
  if (!ok) {
    err << error << '\n';
    return 1;
  }
  while (app.event()) app.iterate();
  app.quit();
  return 0;
}

}  // namespace ld
