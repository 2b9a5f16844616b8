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

/// A copy of the game binary in `dir` (a hard link where it can be), without its data folder.
testing::AssertionResult CopyTheGameInto(const BuildTempDir& dir) {
  std::error_code ec;
  fs::create_hard_link(GameBinary(), dir.path("lumendrift"), ec);
  if (ec) fs::copy_file(GameBinary(), dir.path("lumendrift"), ec);
  if (ec) return testing::AssertionFailure() << ec.message();
  return testing::AssertionSuccess();
}

std::string SourceScenes() { return std::string(LD_SOURCE_DIR) + "/scenes"; }

// A child that opens a real video driver: in sanitizer builds its GL and D-Bus libraries leak and
// unload themselves before the report, which would turn every such run into a failed exit.
const std::string kVideoChild = "ASAN_OPTIONS=detect_leaks=0:halt_on_error=1 ";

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

TEST(BadEnvironment, ADisplayVariableWithNoServerBehindItIsNoDisplay) {
  if (!fs::exists(GameBinary())) GTEST_SKIP() << "build the lumendrift target first";
  BuildTempDir dir;
  // SDL used to fall back on an invisible window here, and the run exited 0 unseen.
  // XDG_RUNTIME_DIR keeps the window system's own probe quiet.
  Outcome o = Shell(
      kVideoChild + "env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER DISPLAY=:87 XDG_RUNTIME_DIR=" + dir.path() +
          " " + GameBinary() + " --frames 1 --scenes " + SourceScenes() + " --data-dir " + dir.path("data"),
      dir);
  EXPECT_EQ(o.code, 1) << o.err;
  EXPECT_EQ(LineCount(o.err), 1) << o.err;
  EXPECT_NE(o.err.find("no display"), std::string::npos) << o.err;
}

TEST(BadEnvironment, ACutShortFontIsSaidOnStderr) {
  if (!fs::exists(GameBinary())) GTEST_SKIP() << "build the lumendrift target first";
  BuildTempDir dir;
  ASSERT_TRUE(CopyTheGameInto(dir));
  fs::create_directories(dir.path("data"));
  {
    std::ifstream font(fs::path(LD_BUILD_DIR) / "data" / "DejaVuSans.ttf", std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(font)), {});
    ASSERT_GT(bytes.size(), 4096u);
    std::ofstream(dir.path("data/DejaVuSans.ttf"), std::ios::binary) << bytes.substr(0, 4096);
  }
  Outcome o =
      Shell(kVideoChild + "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy " + dir.path("lumendrift") +
                " --frames 2 --scenes " + SourceScenes() + " --data-dir " + dir.path("user"),
            dir);
  EXPECT_EQ(o.code, 0) << o.err;
  EXPECT_NE(o.err.find("text: "), std::string::npos) << o.err;
  EXPECT_NE(o.err.find("labels are hidden"), std::string::npos) << o.err;
}

TEST(BadEnvironment, ARelativeDataHomeIsIgnored) {
  if (!fs::exists(GameBinary())) GTEST_SKIP() << "build the lumendrift target first";
  BuildTempDir dir;
  fs::create_directories(dir.path("home"));
  fs::create_directories(dir.path("cwd"));
  Outcome o =
      Shell("cd " + dir.path("cwd") + " && HOME=" + dir.path("home") + " XDG_DATA_HOME=relative/data " +
                GameBinary() + " --headless --frames 2 --scenes " + SourceScenes(),
            dir);
  EXPECT_EQ(o.code, 0) << o.err;
  EXPECT_TRUE(fs::is_directory(dir.path("home/.local/share/lumendrift"))) << o.err;
  EXPECT_FALSE(fs::exists(dir.path("cwd/relative")));
}

TEST(Screenshot, AnOlderFileIsReplacedHoweverTheRunEnds) {
  if (!fs::exists(GameBinary())) GTEST_SKIP() << "build the lumendrift target first";
  BuildTempDir dir;
  std::ofstream(dir.path("steer.txt")) << "frames 5\n";
  const std::string window = kVideoChild + "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy " + GameBinary() +
                             " --scenes " + SourceScenes() + " --data-dir " + dir.path("data") +
                             " --screenshot " + dir.path("shot.png");
  auto isPng = [&] {
    std::ifstream in(dir.path("shot.png"), std::ios::binary);
    std::string head(8, '\0');
    in.read(head.data(), 8);
    return head == "\x89PNG\r\n\x1a\n";
  };
  const std::string ends[] = {" --script " + dir.path("steer.txt"), " --frames 4"};
  for (const std::string& end : ends) {
    SCOPED_TRACE(end);
    std::ofstream(dir.path("shot.png")) << "an older file";
    Outcome o = Shell(window + end, dir);
    EXPECT_EQ(o.code, 0) << o.err;
    EXPECT_TRUE(isPng());
  }
}

TEST(BadEnvironment, MissingFontStopsTheWindowedStart) {
  if (!fs::exists(GameBinary())) GTEST_SKIP() << "build the lumendrift target first";
  // A copy of the game with its scenes but without data/: the font it looks for next to itself
  // is missing. The check comes before any display is needed.
  BuildTempDir dir;
  ASSERT_TRUE(CopyTheGameInto(dir));
  Outcome o = Shell(
      dir.path("lumendrift") + " --frames 1 --scenes " + SourceScenes() + " --data-dir " + dir.path("data"),
      dir);
  EXPECT_EQ(o.code, 1) << o.err;
  EXPECT_EQ(LineCount(o.err), 1) << o.err;
  EXPECT_NE(o.err.find("cannot read the font " + dir.path("data/DejaVuSans.ttf")), std::string::npos)
      << o.err;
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
