// The game started where something it needs is missing: no display, no scenes, no font. Each
// gets one line that says what is wrong and exit code 1.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/game_app.h"
#include "platform/ads.h"

namespace {

namespace fs = std::filesystem;

/// A fresh folder inside the build tree (so the game binary can be hard-linked into it).
class BuildTempDir {
 public:
  BuildTempDir() {
    for (int i = 0;; ++i) {
      root_ = fs::path(LD_BUILD_DIR) / ("ld-env-" + std::to_string(getpid()) + "-" + std::to_string(i));
      if (fs::create_directory(root_)) break;
    }
  }
  ~BuildTempDir() {
    std::error_code ec;
    fs::remove_all(root_, ec);
  }
  std::string path(const std::string& rel = {}) const { return (root_ / rel).string(); }

 private:
  fs::path root_;
};

struct Outcome {
  int code = -1;
  std::string err;
};

/// Lines of `text` (a trailing newline ends the last one).
int LineCount(const std::string& text) {
  int n = 0;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) ++n;
  return n;
}

/// Runs `command` through the shell with stderr captured.
Outcome Shell(const std::string& command, const BuildTempDir& dir) {
  const std::string errFile = dir.path("stderr.txt");
  int status = std::system((command + " >/dev/null 2>" + errFile).c_str());
  Outcome o;
  o.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::ifstream in(errFile);
  std::stringstream ss;
  ss << in.rdbuf();
  o.err = ss.str();
  return o;
}

std::string GameBinary() { return std::string(LD_BUILD_DIR) + "/lumendrift"; }

std::string SourceScenes() { return std::string(LD_SOURCE_DIR) + "/scenes"; }

TEST(BadEnvironment, NoDisplaySaysSoAndSuggestsHeadless) {
  if (!fs::exists(GameBinary())) GTEST_SKIP() << "build the lumendrift target first";
  std::error_code ec;
  for (fs::directory_iterator it("/dev/dri", ec), end; !ec && it != end; it.increment(ec))
    if (it->path().filename().string().rfind("card", 0) == 0)
      GTEST_SKIP() << "this machine has a console graphics device: a window may open without X";
  BuildTempDir dir;
  Outcome o = Shell("env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER " + GameBinary() +
                        " --frames 1 --scenes " + SourceScenes() + " --data-dir " + dir.path("data"),
                    dir);
  EXPECT_EQ(o.code, 1) << o.err;
  EXPECT_EQ(LineCount(o.err), 1) << o.err;
  EXPECT_NE(o.err.find("no display"), std::string::npos) << o.err;
  EXPECT_NE(o.err.find("--headless"), std::string::npos) << o.err;
}

TEST(BadEnvironment, MissingFontStopsTheWindowedStart) {
  if (!fs::exists(GameBinary())) GTEST_SKIP() << "build the lumendrift target first";
  // A copy of the game with its scenes but without data/: the font it looks for next to itself
  // is missing. The check comes before any display is needed.
  BuildTempDir dir;
  std::error_code ec;
  fs::create_hard_link(GameBinary(), dir.path("lumendrift"), ec);
  if (ec) fs::copy_file(GameBinary(), dir.path("lumendrift"), ec);
  ASSERT_FALSE(ec) << ec.message();
  Outcome o = Shell(dir.path("lumendrift") + " --frames 1 --scenes " + SourceScenes() + " --data-dir " +
                        dir.path("data"),
                    dir);
  EXPECT_EQ(o.code, 1) << o.err;
  EXPECT_EQ(LineCount(o.err), 1) << o.err;
  EXPECT_NE(o.err.find("cannot read the font " + dir.path("data/DejaVuSans.ttf")), std::string::npos) << o.err;
}

TEST(BadEnvironment, UnusableScenesFolderIsOneLineAndExitOne) {
  BuildTempDir dir;
  std::ofstream(dir.path("plain-file")) << "not a folder";
  const struct {
    std::string folder, reason;
  } cases[] = {
      {dir.path("nowhere"), "(no such folder)"},
      {dir.path("plain-file"), "(not a folder)"},
  };
  for (const auto& c : cases) {
    for (bool headless : {true, false}) {
      std::vector<std::string> args = {"--frames", "1", "--scenes", c.folder, "--data-dir", dir.path("data")};
      if (headless) args.insert(args.begin(), "--headless");
      std::ostringstream out, err;
      int code = ld::RunApp(args, out, err);
      ld::ads::Reset();
      EXPECT_EQ(code, 1) << c.folder;
      EXPECT_EQ(err.str(), "cannot read the scenes folder " + c.folder + " " + c.reason +
                               "; give another with --scenes DIR\n");
    }
  }
}

}  // namespace
