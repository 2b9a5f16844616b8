// Stored settings: surviving a restart, damaged files set aside, the write schedule.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <random>

#include "engine_fixture.h"
#include "platform/os.h"
#include "platform/settings.h"

namespace ld::test {
namespace {

namespace fs = std::filesystem;

// Gives each test its own folder and a path for the settings file, then drives Settings through
// saving, reopening and failing. Most tests write or damage the file, open a store on it, and
// compare the values, the load message and the bytes on disk. Inner blocks and temporary stores
// matter: a store's lifetime stands for one run of the game, and reopening the path shows what
// really reached the disk. Some tests fork a child process, where another user or a second running
// game is needed. The schedule test works in memory and passes in the time itself.
class SettingsFile : public ::testing::Test {
 protected:
  void SetUp() override {
    std::random_device rd;
    // Random numbers in the name keep test processes running at the same time out of each other's
    // folders.
    dir = fs::temp_directory_path() / ("ld-settings-" + std::to_string(rd()) + std::to_string(rd()));
    fs::create_directories(dir);
    path = (dir / "settings.dat").string();
  }
  void TearDown() override { fs::remove_all(dir); }
  // The temporary stream closes at the end of the statement, so the bytes are in the file before
  // the caller opens a store on it.
  void writeRaw(const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }
  // A file that cannot be opened reads as an empty string, so a test that cares about the
  // difference also checks that the file exists.
  std::string readRaw(const std::string& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  fs::path dir;
  std::string path;
};

TEST_F(SettingsFile, ValuesSurviveARestartOfTheStore) {
  {
    Settings s(path);
    EXPECT_EQ(s.loadMessage(), "");  // no file yet: a first run, nothing to report
    s.setInt("HighScore", 120);
    s.setInt("isSound", 0);
    // Written out as it stands, this key would put "forged=1" on a line of its own and be read
    // back as a second setting.
    s.setInt("odd=key\nforged=1", -7);  // may not forge a line of its own
    ASSERT_TRUE(s.flush());
    EXPECT_EQ(s.writes(), 1);
    EXPECT_TRUE(s.flush());  // nothing changed: no write
    EXPECT_EQ(s.writes(), 1);
  }
  // A finished save leaves no temporary file behind.
  EXPECT_FALSE(fs::exists(path + ".tmp"));
  Settings again(path);
  EXPECT_EQ(again.loadMessage(), "");
  EXPECT_EQ(again.getInt("HighScore", 0), 120);
  EXPECT_EQ(again.getInt("isSound", 1), 0);
  EXPECT_EQ(again.getInt("odd=key\nforged=1", 0), -7);
  EXPECT_FALSE(again.hasKey("forged"));
  EXPECT_EQ(again.values().size(), 3u);
}

TEST_F(SettingsFile, DamagedFileIsSetAsideAndDefaultsUsedWithOneLogLine) {
  std::map<std::string, int, std::less<>> good{{"HighScore", 120}, {"Score", 300}};
  const std::string valid = Settings::encode(good);
  std::string flipped = valid;
  // 120 becomes 920, which still reads as a number, so the line looks right and only the checksum
  // can give the change away.
  flipped[flipped.find("120")] = '9';
  struct Case {
    const char* what;
    std::string bytes;
  };
  // An empty file counts as damaged, unlike a missing one, which is a first run. The oversized
  // case begins with valid text, so a good start must not be enough.
  const Case cases[] = {
      {"empty", ""},
      {"truncated", valid.substr(0, valid.size() / 2)},
      {"garbage", "HighScore=999999\n"},
      {"zeros", std::string(512, '\0')},
      {"oversized", valid + std::string(70 * 1024, 'x')},
      {"digit changed", flipped},
      {"no checksum", valid.substr(0, valid.rfind("checksum"))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts with an empty folder, so the file set aside is number 1 every time.
    fs::remove_all(dir);
    fs::create_directories(dir);
    writeRaw(c.bytes);
    auto settings = std::make_unique<Settings>(path);
    // The engine takes ownership below, so the plain pointer is fetched first; it may be used only
    // while e lives.
    Settings* raw = settings.get();
    Engine e([](Scene& s, int) { s.createObject("A"); }, RuntimeOptions{}, std::move(settings));
    // The -1 can only be the caller's default, so nothing was salvaged from the damaged file, not
    // even in cases where the HighScore line is intact.
    EXPECT_EQ(raw->getInt("HighScore", -1), -1);
    EXPECT_TRUE(raw->values().empty());
    EXPECT_FALSE(fs::exists(path));
    EXPECT_TRUE(fs::exists(path + ".damaged-1"));
    // The damaged bytes are kept exactly as they were, under the new name.
    EXPECT_EQ(readRaw(path + ".damaged-1"), c.bytes);
    ASSERT_EQ(e.rt->logLines().size(), 1u);
    EXPECT_EQ(e.rt->logLines()[0], raw->loadMessage());
    EXPECT_NE(raw->loadMessage().find(".damaged-1"), std::string::npos);
    // The game goes on and writes a sound file again.
    raw->setInt("HighScore", 5);
    EXPECT_TRUE(raw->flush());
    EXPECT_EQ(Settings(path).getInt("HighScore", 0), 5);
  }
}

TEST_F(SettingsFile, SecondDamagedFileDoesNotOverwriteTheFirst) {
  writeRaw("junk one");
  Settings first(path);
  writeRaw("junk two");
  // Number 1 is already taken, so the second file moves on to number 2 and the first stays
  // untouched.
  Settings second(path);
  EXPECT_EQ(readRaw(path + ".damaged-1"), "junk one");
  EXPECT_EQ(readRaw(path + ".damaged-2"), "junk two");
}

TEST_F(SettingsFile, FolderInPlaceOfTheFileIsLeftAlone) {
  fs::create_directories(path);
  Settings s(path);
  EXPECT_NE(s.loadMessage().find("not a file"), std::string::npos);
  EXPECT_TRUE(fs::is_directory(path));
  s.setInt("Score", 1);
  EXPECT_FALSE(s.flush());  // reported, not pretended
  // The change stays pending after the failed save, so a later flush can still try to write it.
  EXPECT_TRUE(s.dirty());
}

/// Runs `body` in a child process as an unprivileged user (root reads any file), and returns
/// its exit code; -1 when the user cannot be changed.
int AsNobody(const std::function<int()>& body) {
  pid_t child = fork();
  if (child == 0) {
    // The group has to change first: once the user is no longer root, setgid would be refused.
    if (setgid(65534) != 0 || setuid(65534) != 0) _exit(200);
    // _exit leaves without running the destructors and exit handlers copied from the parent, so
    // the child neither removes the test folder nor reports test results.
    _exit(body());
  }
  int status = 0;
  waitpid(child, &status, 0);
  // Exit code 200 is kept for a failed change of user, so body must not return it.
  return WIFEXITED(status) && WEXITSTATUS(status) != 200 ? WEXITSTATUS(status) : -1;
}

TEST_F(SettingsFile, AnUnreadableFileIsNotAFirstRunAndIsNeverWrittenOver) {
  const std::string valid = Settings::encode({{"HighScore", 321}});
  writeRaw(valid);
  fs::permissions(path, fs::perms::none);
  fs::permissions(dir, fs::perms::all);  // the folder is writable: only the file is closed
  // Failed expectations in a child process would not reach the parent's test result, so each
  // broken rule gets its own exit code: 1 for the message, 2 for the state after loading, 3 for a
  // save that went through.
  int code = AsNobody([&] {
    Settings s(path);
    if (s.loadMessage() != "settings: " + path + " cannot be read; using defaults, and not saving over it")
      return 1;
    if (s.saving() || !s.values().empty()) return 2;
    s.setInt("HighScore", 0);
    return s.flush() ? 3 : 0;
  });
  if (code < 0) GTEST_SKIP() << "cannot run as another user here";
  EXPECT_EQ(code, 0);
  EXPECT_EQ(readRaw(path), valid);
  EXPECT_FALSE(fs::exists(path + ".damaged-1"));
}

TEST_F(SettingsFile, ASecondGameOnTheFolderSaysSoAndDoesNotSave) {
  // One pipe tells the parent that the first game has saved, the other tells the child that it may
  // leave.
  int ready[2], done[2];
  ASSERT_EQ(pipe(ready), 0);
  ASSERT_EQ(pipe(done), 0);
  pid_t child = fork();
  if (child == 0) {  // the first game, holding the folder until told to go
    Settings first(path);
    first.setInt("Score", 1);
    char c = first.flush() ? 'y' : 'n';
    // The blocking read keeps the first store alive, and with it the hold on the folder, until the
    // parent writes its byte.
    if (write(ready[1], &c, 1) != 1 || read(done[0], &c, 1) != 1) _exit(1);
    _exit(0);
  }
  char c = 0;
  ASSERT_EQ(read(ready[0], &c, 1), 1);
  ASSERT_EQ(c, 'y');
  {
    Settings second(path);
    EXPECT_EQ(second.loadMessage(),
              "settings: another game is using " + path + "; this one runs without saving");
    EXPECT_EQ(second.getInt("Score", 0), 1) << "it still reads the stored values";
    second.setInt("Score", 2);
    EXPECT_FALSE(second.flush());
  }
  // The child has to be released before waitpid, or both processes would wait for each other.
  ASSERT_EQ(write(done[1], "x", 1), 1);
  int status = 0;
  waitpid(child, &status, 0);
  // The value is still the first game's 1. The child left through _exit, without destroying its
  // store, so its hold on the folder ended with the process.
  EXPECT_EQ(Settings(path).getInt("Score", 0), 1);
  // With the first gone the folder is free again.
  Settings third(path);
  EXPECT_EQ(third.loadMessage(), "");
  EXPECT_TRUE(third.saving());
  for (int fd : {ready[0], ready[1], done[0], done[1]}) close(fd);
}

TEST_F(SettingsFile, ALinkIsWrittenThroughToItsTarget) {
  fs::create_directories(dir / "elsewhere");
  const fs::path target = dir / "elsewhere" / "mine.dat";
  std::ofstream(target, std::ios::binary) << Settings::encode({{"HighScore", 10}});
  // The link's target is relative, so it is resolved from the link's own folder and not from the
  // working directory.
  fs::create_symlink("elsewhere/mine.dat", path);
  {
    Settings s(path);
    EXPECT_EQ(s.getInt("HighScore", 0), 10);
    s.setInt("HighScore", 11);
    ASSERT_TRUE(s.flush());
  }
  // Renaming a new file onto the path itself would have replaced the link and left the target at
  // 10.
  EXPECT_TRUE(fs::is_symlink(path)) << "the link stays a link";
  EXPECT_EQ(Settings(target.string()).getInt("HighScore", 0), 11);
  // A link to a file not there yet is where the first save goes.
  fs::remove(target);
  Settings fresh(path);
  fresh.setInt("HighScore", 12);
  ASSERT_TRUE(fresh.flush());
  EXPECT_TRUE(fs::is_symlink(path));
  EXPECT_EQ(Settings(target.string()).getInt("HighScore", 0), 12);
}

TEST_F(SettingsFile, WritesTheReaderWouldRefuseAreRefusedWhenMade) {
  std::vector<std::string> said;
  Settings s(path);
  s.setReporter([&](const std::string& line) { said.push_back(line); });
  EXPECT_FALSE(s.setInt("", 1));
  EXPECT_FALSE(s.hasKey(""));
  int stored = 0;
  while (s.setInt("key-" + std::string(200, 'k') + std::to_string(stored), stored)) ++stored;
  // The loop above ends only when a new key is refused. More than 250 keys of over 200 characters
  // each means at least 51,000 characters were accepted before that.
  EXPECT_GT(stored, 250);
  EXPECT_TRUE(s.setInt("key-" + std::string(200, 'k') + "0", 7)) << "a stored key still changes in place";
  ASSERT_TRUE(s.flush());
  Settings again(path);
  EXPECT_EQ(again.loadMessage(), "") << "the file stays one the reader takes";
  EXPECT_EQ(again.values(), s.values());
  // The refusal that ended the loop adds no line of its own.
  EXPECT_EQ(said, std::vector<std::string>{"settings: not stored: an empty key"}) << "said once";
}

TEST_F(SettingsFile, AFailedSaveKeepsTheOldFileSaysSoOnceAndRetries) {
  {
    Settings first(path);
    first.setInt("Score", 1);
    ASSERT_TRUE(first.flush());
  }
  const std::string old = readRaw(path);
  std::vector<std::string> said;
  Settings s(path);
  s.setReporter([&](const std::string& line) { said.push_back(line); });
  os::Notice::advance(100);
  fs::create_directory(path + ".tmp");  // the temporary file cannot be made, even by root
  s.setInt("Score", 2);
  EXPECT_FALSE(s.flush());
  s.setInt("Score", 3);
  EXPECT_FALSE(s.flush());
  EXPECT_EQ(readRaw(path), old);
  // Two saves failed, but only the first is reported.
  ASSERT_EQ(said.size(), 1u);
  EXPECT_EQ(said[0],
            "settings: cannot save " + path + " (Is a directory); the changes are kept until a save works");
  EXPECT_EQ(os::Notice::text(), "Settings cannot be saved");
  fs::remove(path + ".tmp");
  EXPECT_TRUE(s.flush());
  EXPECT_EQ(said.back(), "settings: saved " + path + " again");
  // The retry writes the latest value, 3, and not the 2 that was pending when the first save
  // failed.
  EXPECT_EQ(Settings(path).getInt("Score", 0), 3);
}

TEST(Settings, DecodeRefusesWhatEncodeNeverWrites) {
  // The lowest int is written as a difference because 2147483648 does not fit an int before the
  // minus is applied. Both ends of the range must survive the round trip.
  std::map<std::string, int, std::less<>> v{{"a", 1}, {"b", -2147483647 - 1}, {"c", 2147483647}};
  auto text = Settings::encode(v);
  ASSERT_TRUE(Settings::decode(text).has_value());
  EXPECT_EQ(*Settings::decode(text), v);
  // Nothing may follow the encoded text, not even a well-formed line, and the next check shows
  // that a single missing byte is refused as well.
  EXPECT_FALSE(Settings::decode(text + "a=2\n").has_value());
  EXPECT_FALSE(Settings::decode(text.substr(0, text.size() - 1)).has_value());
}

TEST(Settings, AChangedSwitchIsWrittenAtOnceARunningScoreEveryFewSeconds) {
  Settings s;  // in memory: the schedule is the same
  const double later = Settings::kDeferredWriteSeconds;
  s.setIntDeferred("Score", 1);
  s.maybeFlush(10.0);  // nothing written for a while: the first change goes at once
  EXPECT_FALSE(s.dirty());
  s.setIntDeferred("Score", 2);
  s.maybeFlush(10.0 + later / 2);
  EXPECT_TRUE(s.dirty());
  // The wait runs from the last write at 10.0, not from the change, and ends exactly when the
  // interval is reached.
  s.maybeFlush(10.0 + later);
  EXPECT_FALSE(s.dirty());
  s.setIntDeferred("Score", 3);
  s.maybeFlush(10.0 + later + 0.1);
  EXPECT_TRUE(s.dirty());
  // Only 0.2 s have passed since the last write, so the deferred score alone would still be
  // waiting.
  s.setInt("isMusic", 0);  // the player's switch does not wait, and takes the score along
  s.maybeFlush(10.0 + later + 0.2);
  EXPECT_FALSE(s.dirty());
  s.setInt("isMusic", 0);  // same value: nothing to write
  EXPECT_FALSE(s.dirty());
}

TEST_F(SettingsFile, RuntimeWritesOnSceneChangeFocusLossPauseAndShutdown) {
  auto settings = std::make_unique<Settings>(path);
  Settings* raw = settings.get();
  Engine e([](Scene& s, int) { s.createObject("A"); }, RuntimeOptions{}, std::move(settings));
  e.frames(1);
  raw->setInt("isMusic", 0);  // a switch: on disk by the end of the frame
  e.frames(1);
  EXPECT_EQ(Settings(path).getInt("isMusic", 1), 0);
  // The score is set as deferred each time, so finding it on disk shows that the event itself
  // forced the write and not the regular schedule.
  raw->setIntDeferred("Score", 1);
  e.rt->loadScene(0);
  e.rt->step();  // the scene change writes at once (well within the second)
  EXPECT_EQ(Settings(path).getInt("Score", 0), 1);
  raw->setIntDeferred("Score", 2);
  e.rt->onFocusLost();
  EXPECT_EQ(Settings(path).getInt("Score", 0), 2);
  raw->setIntDeferred("Score", 3);
  e.rt->setTimeScale(0);  // a pause
  EXPECT_EQ(Settings(path).getInt("Score", 0), 3);
  e.rt->setTimeScale(1);
  raw->setIntDeferred("Score", 4);
  e.rt->shutdown();
  EXPECT_EQ(Settings(path).getInt("Score", 0), 4);
}

TEST(Prefs, FacadeReachesTheCurrentRuntime) {
  Engine e([](Scene& s, int) { s.createObject("A"); });
  EXPECT_FALSE(Prefs::hasKey("isMusic"));
  EXPECT_EQ(Prefs::getInt("isMusic", 1), 1);
  Prefs::setInt("isMusic", 0);
  // Reading through the runtime's own settings shows that Prefs keeps no separate copy.
  EXPECT_EQ(e.rt->settings().getInt("isMusic", 1), 0);
}

}  // namespace
}  // namespace ld::test
