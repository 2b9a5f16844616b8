// The real game binary and its settings file where things go wrong outside it: killed while it
// saves, a second game on the same folder, a file it may not read, a full disk, a read-only
// folder. Whatever happens, the stored values are the old ones or the new ones, and the game
// says what went wrong once.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/settings.h"

namespace fs = std::filesystem;

namespace {

std::string GameBinary() { return std::string(LD_BUILD_DIR) + "/lumendrift"; }

/// A folder everyone may enter (the unprivileged runs need it), removed afterwards.
class Folder {
 public:
  explicit Folder(const std::string& name) {
    root_ = fs::temp_directory_path() / ("ld-real-" + name + "-" + std::to_string(getpid()));
    fs::remove_all(root_);
    fs::create_directories(root_ / "data");
    fs::permissions(root_, fs::perms::all);
    fs::permissions(root_ / "data", fs::perms::all);
  }
  ~Folder() {
    if (mounted_) umount2(data().c_str(), MNT_DETACH);
    std::error_code ec;
    fs::remove_all(root_, ec);
  }
  std::string path(const std::string& rel) const { return (root_ / rel).string(); }
  std::string data() const { return path("data"); }
  std::string settings() const { return path("data/settings.dat"); }
  std::string write(const std::string& rel, const std::string& text) const {
    std::ofstream(root_ / rel, std::ios::binary) << text;
    fs::permissions(root_ / rel, fs::perms::owner_all | fs::perms::others_read | fs::perms::group_read);
    return path(rel);
  }
  /// Puts a small memory file system on data/; false when this machine does not allow it.
  bool mountSmallDisk(const std::string& options) {
    mounted_ = mount("tmpfs", data().c_str(), "tmpfs", 0, options.c_str()) == 0;
    return mounted_;
  }

 private:
  fs::path root_;
  bool mounted_ = false;
};

std::string ReadAll(const std::string& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

/// Starts the game headless on `dir`'s data folder with `script`; stderr goes to `errFile`.
pid_t Start(const Folder& dir, const std::string& script, const std::string& errFile, bool asNobody = false) {
  std::vector<std::string> args;
  if (asNobody) args = {"/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"};
  for (const std::string& a : {GameBinary(), std::string("--headless"), std::string("--scenes"),
                               std::string(LD_SOURCE_DIR "/scenes"), std::string("--data-dir"), dir.data(),
                               std::string("--script"), script})
    args.push_back(a);
  pid_t child = fork();
  if (child == 0) {
    std::FILE* err = std::freopen(errFile.c_str(), "w", stderr);
    std::FILE* out = std::freopen("/dev/null", "w", stdout);
    (void)err, (void)out;
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  return child;
}

int Finish(pid_t child) {
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int CountOf(const std::string& text, const std::string& part) {
  int n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

class RealGame : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!fs::exists(GameBinary())) GTEST_SKIP() << "build the lumendrift target first";
  }
};

TEST_F(RealGame, KilledWhileSavingLeavesOldOrNewValues) {
  Folder dir("kill");
  // A save a second of game time, each storing one generation under every key.
  std::string text;
  for (int g = 1; g <= 15000; ++g)
    text +=
        "setting Score " + std::to_string(g) + "\nsetting HighScore " + std::to_string(g) + "\nframes 61\n";
  const std::string script = dir.write("saves.txt", text);
  std::mt19937 rng(7);
  int last = 0;
  for (int round = 0; round < 40; ++round) {
    pid_t game = Start(dir, script, dir.path("err.txt"));
    // The first round waits for the first save: a slow (sanitizer) build starts late.
    for (int i = 0; i < 3000 && round == 0 && !fs::exists(dir.settings()); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::this_thread::sleep_for(std::chrono::milliseconds(std::uniform_int_distribution<int>(30, 400)(rng)));
    kill(game, SIGKILL);
    Finish(game);
    ld::Settings loaded(dir.settings());
    ASSERT_EQ(loaded.loadMessage(), "") << "round " << round;
    const int score = loaded.getInt("Score", 0);
    ASSERT_EQ(loaded.getInt("HighScore", 0), score) << "round " << round << ": mixed generations";
    last = std::max(last, score);
  }
  EXPECT_GT(last, 0) << "the game must have saved before it was killed";
}

TEST_F(RealGame, ASecondGameOnTheFolderSaysSoAndSavesNothing) {
  Folder dir("two");
  const std::string first = dir.write("first.txt", "setting Score 1\nframes 61\nframes 100000000\n");
  const std::string second = dir.write("second.txt", "setting Score 2\nframes 200\n");
  pid_t a = Start(dir, first, dir.path("a.txt"));
  // Wait for the first game's first save: it holds the folder from then on.
  for (int i = 0; i < 500 && ld::Settings(dir.settings()).getInt("Score", 0) != 1; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ASSERT_EQ(ld::Settings(dir.settings()).getInt("Score", 0), 1);
  pid_t b = Start(dir, second, dir.path("b.txt"));
  EXPECT_EQ(Finish(b), 0);
  kill(a, SIGKILL);
  Finish(a);
  EXPECT_EQ(ReadAll(dir.path("b.txt")),
            "settings: another game is using " + dir.settings() + "; this one runs without saving\n");
  ld::Settings after(dir.settings());
  EXPECT_EQ(after.loadMessage(), "");
  EXPECT_EQ(after.getInt("Score", 0), 1);
}

TEST_F(RealGame, AFileItMayNotReadIsLeftAsItWas) {
  Folder dir("unreadable");
  const std::string stored = ld::Settings::encode({{"HighScore", 123}});
  std::ofstream(dir.settings(), std::ios::binary) << stored;
  fs::permissions(dir.settings(), fs::perms::owner_read | fs::perms::owner_write);  // not for others
  const std::string script = dir.write("s.txt", "setting HighScore 5\nframes 61\n");
  const int code = Finish(Start(dir, script, dir.path("err.txt"), true));
  const std::string err = ReadAll(dir.path("err.txt"));
  if (code == 127) GTEST_SKIP() << "cannot run as another user here";
  EXPECT_EQ(code, 0) << err;
  EXPECT_EQ(err, "settings: " + dir.settings() + " cannot be read; using defaults, and not saving over it\n");
  EXPECT_EQ(ReadAll(dir.settings()), stored);
}

TEST_F(RealGame, AFullDiskOrAReadOnlyFolderKeepsTheOldFileAndSaysSoOnce) {
  Folder dir("disk");
  if (!dir.mountSmallDisk("size=64k")) GTEST_SKIP() << "cannot mount a memory file system here";
  const std::string stored = ld::Settings::encode({{"HighScore", 77}});
  std::ofstream(dir.settings(), std::ios::binary) << stored;
  {
    // Fill the disk to the last byte.
    std::ofstream fill(dir.path("data/filler"), std::ios::binary);
    const std::string block(4096, 'x');
    for (int i = 0; i < 64 && fill; ++i) fill.write(block.data(), block.size());
  }
  const std::string script =
      dir.write("s.txt", "setting HighScore 5\nframes 61\nsetting HighScore 6\nframes 61\n");
  EXPECT_EQ(Finish(Start(dir, script, dir.path("full.txt"))), 0);
  std::string err = ReadAll(dir.path("full.txt"));
  EXPECT_EQ(CountOf(err, "settings: cannot save " + dir.settings() + " ("), 1) << err;
  EXPECT_EQ(ReadAll(dir.settings()), stored);

  fs::remove(dir.path("data/filler"));
  ASSERT_EQ(mount("tmpfs", dir.data().c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, "size=64k"), 0);
  EXPECT_EQ(Finish(Start(dir, script, dir.path("ro.txt"))), 0);
  err = ReadAll(dir.path("ro.txt"));
  EXPECT_EQ(CountOf(err, "settings: cannot save " + dir.settings() + " (Read-only file system)"), 1) << err;
  EXPECT_EQ(ReadAll(dir.settings()), stored);
}

}  // namespace
