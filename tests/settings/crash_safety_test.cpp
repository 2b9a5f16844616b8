// The settings file must survive a process killed at any moment while writing it: every load
// afterwards sees either the old or the new values, never a damaged file. Damaged files of every
// kind fall back to the defaults, are set aside, and cost one log line.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "platform/settings.h"

namespace fs = std::filesystem;

namespace {

fs::path freshDir(const std::string& name) {
  fs::path dir = fs::temp_directory_path() / ("ld-settings-" + name + "-" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

// Writes `generation` as the value of every key, so a torn write would show mixed values.
void writeGeneration(ld::Settings& s, int generation) {
  for (const char* key : {"isMusic", "isSound", "Score", "HighScore", "firsttime"}) s.setInt(key, generation);
  s.flush();
}

}  // namespace

TEST(SettingsCrashSafety, KilledWriterLeavesOldOrNewValues) {
  fs::path dir = freshDir("kill");
  fs::path file = dir / "settings.dat";
  {
    ld::Settings s(file.string());
    writeGeneration(s, 0);
  }
  std::mt19937 rng(12345);
  int lastCommitted = 0;
  for (int round = 0; round < 1000; ++round) {
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ld::Settings s(file.string());
      int g = s.getInt("Score", 0);
      for (;;) writeGeneration(s, ++g);
    }
    usleep(std::uniform_int_distribution<int>(0, 5000)(rng));
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);

    ld::Settings loaded(file.string());
    ASSERT_EQ(loaded.loadMessage(), "") << "round " << round << ": the file was damaged";
    int score = loaded.getInt("Score", -1);
    ASSERT_GE(score, lastCommitted) << "round " << round << ": values went back in time";
    for (const char* key : {"isMusic", "isSound", "HighScore", "firsttime"})
      ASSERT_EQ(loaded.getInt(key, -1), score) << "round " << round << ": mixed generations under " << key;
    lastCommitted = score;
  }
  EXPECT_GT(lastCommitted, 100) << "the writer must actually have been writing when it was killed";
  fs::remove_all(dir);
}

TEST(SettingsCrashSafety, DamagedFilesFallBackToDefaultsAndAreSetAside) {
  struct Case {
    const char* name;
    std::string bytes;
  };
  ld::Settings good;
  good.setInt("isMusic", 0);
  good.setInt("Score", 452);
  std::string valid = ld::Settings::encode(good.values());
  const Case cases[] = {
      {"empty", ""},
      {"truncated", valid.substr(0, valid.size() / 2)},
      {"zeros", std::string(512, '\0')},
      {"oversized", std::string(1 << 20, 'x')},
      {"garbage", "\x89PNG\r\n\x1a\n not settings at all \xff\xfe"},
      {"flipped",
       [&] {
         std::string s = valid;
         s[s.size() / 2] ^= 0x20;
         return s;
       }()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::path dir = freshDir(c.name);
    fs::path file = dir / "settings.dat";
    { std::ofstream(file, std::ios::binary) << c.bytes; }
    ld::Settings loaded(file.string());
    EXPECT_NE(loaded.loadMessage(), "");
    EXPECT_EQ(loaded.loadMessage().find('\n'), std::string::npos) << "one line only";
    EXPECT_TRUE(loaded.values().empty());
    EXPECT_EQ(loaded.getInt("isMusic", 1), 1);
    int setAside = 0;
    for (auto& entry : fs::directory_iterator(dir))
      if (entry.path().filename().string().rfind("settings.dat.damaged-", 0) == 0) ++setAside;
    EXPECT_EQ(setAside, 1) << "the damaged file is kept aside for inspection";
    // The game goes on: new values are written and read back.
    loaded.setInt("isSound", 0);
    EXPECT_TRUE(loaded.flush());
    EXPECT_EQ(ld::Settings(file.string()).getInt("isSound", 1), 0);
    fs::remove_all(dir);
  }
}
