// Recordings: an autopilot run replays exactly; a changed input or checkpoint is caught at the
// right frame; damaged and foreign files are refused before anything runs.
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>

#include "build_settings.h"
#include "devtools/recording.h"
#include "tools_fixture.h"

namespace ld::test {
namespace {

using Json = nlohmann::json;

/// One recorded autopilot run shared by the suite (a whole run takes a second or two).
class ReplayTest : public ToolsTest {
 protected:
  // Runs before any test object exists, so it cannot use the fixture's run() or path() and calls
  // RunApp itself. The exit code is kept in code_ for the first test to check, since nothing is
  // asserted here.
  static void SetUpTestSuite() {
    std::filesystem::create_directories(Dir());
    std::ostringstream out, err;
    code_ =
        RunApp({"--headless", "--autoplay", "--summary", "--seed", "2", "--scenes",
                std::string(LD_SOURCE_DIR) + "/scenes", "--data-dir", Dir() + "/data", "--record", File()},
               out, err);
    summary_ = LastJsonLine(out.str());
  }
  static void TearDownTestSuite() { std::filesystem::remove_all(Dir()); }
  // A folder apart from the per-test one, which TearDown deletes after each test; the shared
  // recording has to outlast them all.
  static std::string Dir() {
    return (std::filesystem::temp_directory_path() / ("ld-tools-replay-suite-" + std::to_string(getpid())))
        .string();
  }
  static std::string File() { return Dir() + "/run.ldrec"; }

  // Reads the file anew on each call, so a test can alter its copy without touching what the other
  // tests load.
  Recording load() {
    Recording rec;
    std::string error;
    EXPECT_TRUE(LoadRecording(File(), rec, error)) << error;
    return rec;
  }
  // Writes into the test's own folder and leaves the shared recording as it was. The name is
  // fixed, so a second save in one test replaces the first: replay the earlier one before saving
  // again.
  std::string save(const Recording& rec) {
    std::string p = path("changed.ldrec"), error;
    EXPECT_TRUE(SaveRecording(p, rec, error)) << error;
    return p;
  }

  // Starts at -1 so that a setup that never stored a result cannot pass for exit code 0.
  static inline int code_ = -1;
  static inline Json summary_;
};

TEST_F(ReplayTest, AnAutopilotRunReplaysExactly) {
  ASSERT_EQ(code_, 0);
  Recording rec = load();
  EXPECT_GT(rec.frames, 1000u);
  // Integer division: frames left over after the last full interval add no checkpoint.
  EXPECT_EQ(rec.checkpoints.size(), rec.frames / kCheckpointEvery);
  EXPECT_EQ(rec.seed, 2u);

  Outcome r = run({"--replay", File(), "--summary"});
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_NE(r.out.find("replay matched: " + std::to_string(rec.frames) + " frames"), std::string::npos)
      << r.out;
  Json again = LastJsonLine(r.out);
  Json want = summary_;
  // Wall time differs between two runs of the same game, so it is dropped from both sides. These
  // are copies, and the suite's summary_ stays whole.
  again.erase("wall_seconds");
  want.erase("wall_seconds");
  EXPECT_EQ(again, want) << "the replay ends the same run the same way";
}

TEST_F(ReplayTest, OneChangedInputIsCaughtAtTheNextCheckpoint) {
  Recording rec = load();
  InputEvent* changed = nullptr;
  // Takes the first steering event from frame 1500 on whose x is not zero, because negating a zero
  // would leave the steering as it was.
  for (InputEvent& e : rec.inputs)
    if (e.kind == InputEvent::Kind::Stick && e.frame >= 1500 && e.x != 0) {
      changed = &e;
      break;
    }
  ASSERT_NE(changed, nullptr);
  // The pointer reaches into rec.inputs, so the edit is part of what save() writes. Adding inputs
  // between the search and this line could leave it dangling.
  changed->x = -changed->x;
  uint64_t expected = 0;
  // State is compared at checkpoints alone, so the divergence shows at the first one not before
  // the change. With checkpoints at 1500 and 1600, an input changed at 1510 would be reported at
  // 1600.
  for (const Checkpoint& c : rec.checkpoints)
    if (c.frame >= changed->frame) {
      expected = c.frame;
      break;
    }

  Outcome r = run({"--replay", save(rec)});
  EXPECT_EQ(r.code, 1);
  // The space after the number keeps a longer number with the same leading digits from matching,
  // as 1600 would for 160.
  EXPECT_NE(r.err.find("replay diverged at frame " + std::to_string(expected) + " "), std::string::npos)
      << r.err;
  EXPECT_NE(r.err.find("\n  Player: differs in"), std::string::npos)
      << "the steered star is named: " << r.err;
  EXPECT_EQ(r.out.find("replay matched"), std::string::npos);
}

TEST_F(ReplayTest, AnAlteredCheckpointNamesTheObjectAndPart) {
  Recording rec = load();
  ASSERT_GT(rec.checkpoints.size(), 10u);
  Checkpoint& c = rec.checkpoints[10];
  Checkpoint::Object* star = nullptr;
  // A checkpoint's object holds an index into rec.paths instead of its name, so the name is looked
  // up there.
  for (auto& o : c.objects)
    if (rec.paths[o.path] == "Player") star = &o;
  ASSERT_NE(star, nullptr);
  // Flipping the lowest bit is sure to give a different value. The part, the object's hash and the
  // checkpoint's total are all altered, so the checkpoint disagrees at each level from the whole
  // down to the part.
  star->parts[1] ^= 1;  // the transform
  star->hash ^= 1;
  c.total ^= 1;

  Outcome r = run({"--replay", save(rec)});
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.err.find("replay diverged at frame " + std::to_string(c.frame) + " "), std::string::npos)
      << r.err;
  // The line break right after "transform" makes sure no further part is listed as different.
  EXPECT_NE(r.err.find("Player: differs in transform\n"), std::string::npos) << r.err;
}

TEST_F(ReplayTest, AWindowsFrameTimesAreReplayedAsRecorded) {
  // A window's recording carries each frame's real length; at the headless length it matches,
  // and one longer frame sends the run another way from that frame on.
  Recording rec = load();
  // One entry per frame, each the fixed headless step, so this replay should match the run
  // recorded without a window.
  rec.frameTimes.assign(rec.frames, 1.0f / 60.0f);
  Outcome same = run({"--replay", save(rec)});
  EXPECT_EQ(same.code, 0) << same.err;

  const uint64_t slow = 1000;
  // Twice the usual step for a single frame; all the others keep 1/60 s.
  rec.frameTimes[slow] = 1.0f / 30.0f;
  uint64_t expected = 0;
  for (const Checkpoint& c : rec.checkpoints)
    if (c.frame >= slow) {
      expected = c.frame;
      break;
    }
  Outcome other = run({"--replay", save(rec)});
  EXPECT_EQ(other.code, 1);
  EXPECT_NE(other.err.find("replay diverged at frame " + std::to_string(expected) + " "), std::string::npos)
      << other.err;
}

TEST_F(ReplayTest, DamagedAndForeignRecordingsAreRefusedBeforeAnythingRuns) {
  std::string good = readFile(File());
  ASSERT_GT(good.size(), 100u);
  Recording foreign = load();
  foreign.buildVersion = "0.0.1";
  std::string otherFormat = good;
  // Byte 8 comes right after the eight bytes that the picture case replaces, and its value returns
  // in the message as the format number. The edit also spoils the checksum, so expecting the
  // format message means the format is checked first.
  otherFormat[8] = 99;
  std::string flipped = good;
  // Changes one bit in the middle, leaving the length and the leading bytes intact, so the
  // checksum has to catch it.
  flipped[good.size() / 2] ^= 0x20;

  // Sealed with a good checksum, so only the contents can give them away.
  auto sealed = [&](auto change) {
    // Starts from a fresh load each time, so one case's damage never carries over into the next.
    Recording rec = load();
    change(rec);
    return EncodeRecording(rec);
  };
  struct Case {
    const char* name;
    std::string bytes;
    const char* says;
  };
  // Each case pairs file contents with a fragment of the message expected for them. Messages count
  // checkpoints from one: overwriting index 3 with index 2 is reported as checkpoint 4.
  const Case cases[] = {
      {"empty", "", "not a Lumen Drift recording"},
      {"a picture", std::string("\x89PNG\r\n\x1a\n", 8) + good.substr(8, 64), "not a Lumen Drift recording"},
      {"another build", EncodeRecording(foreign), "made by build 0.0.1"},
      {"another format", otherFormat, "recording format 99"},
      {"one byte flipped", flipped, "checksum mismatch"},
      {"cut short", good.substr(0, good.size() / 3), "checksum mismatch"},
      {"2^64 frames claimed", sealed([](Recording& r) { r.frames = ~uint64_t(0); }), "frames but holds"},
      {"no frames", sealed([](Recording& r) { r.frames = 0, r.checkpoints.clear(), r.inputs.clear(); }),
       "holds no frames"},
      {"checkpoints reversed",
       sealed([](Recording& r) { std::reverse(r.checkpoints.begin(), r.checkpoints.end()); }),
       "checkpoint 1 is after frame"},
      {"a checkpoint repeated", sealed([](Recording& r) { r.checkpoints[3] = r.checkpoints[2]; }),
       "checkpoint 4 is after frame"},
      {"an input past the end", sealed([](Recording& r) { r.inputs.back().frame = r.frames + 1; }),
       "after the recording's end"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string p = path("bad.ldrec");
    // The cases share one file name; writing truncates it, so a short case keeps no tail of a
    // longer one.
    writeFile(p, c.bytes);
    Outcome r = run({"--replay", p, "--summary"});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.out, "") << "nothing ran, not even the summary";
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << "one clear line: " << r.err;
  }

  // The same file on other scene data: the run cannot be repeated there.
  std::filesystem::copy(LD_SOURCE_DIR "/scenes", path("scenes"), std::filesystem::copy_options::recursive);
  // An added line break leaves the JSON's meaning unchanged, yet the replay must refuse: the
  // comparison has to notice the file's text, not just its parsed values. The edit is made to a
  // copy, which keeps the source tree intact.
  std::ofstream(path("scenes/play/levels.json"), std::ios::app) << "\n";
  // run() already passes --scenes and appends these arguments after it, so this relies on the
  // later option winning.
  Outcome otherScenes = run({"--replay", File(), "--scenes", path("scenes")});
  EXPECT_EQ(otherScenes.code, 1);
  EXPECT_EQ(otherScenes.out, "");
  EXPECT_NE(otherScenes.err.find("made with other scene data"), std::string::npos) << otherScenes.err;

  Outcome missing = run({"--replay", path("nowhere.ldrec")});
  EXPECT_EQ(missing.code, 1);
  EXPECT_NE(missing.err.find("cannot read the recording"), std::string::npos);
  // A pipe would block the replay for ever, a folder reads as nothing.
  ASSERT_EQ(mkfifo(path("pipe.ldrec").c_str(), 0600), 0);
  // The folder case reuses the scenes copy made above.
  for (const std::string& notAFile : {path("pipe.ldrec"), path("scenes")}) {
    Outcome r = run({"--replay", notAFile});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.err, "lumendrift: recording " + notAFile + ": the file is not a regular file\n");
  }

  // A bad combination of options exits with 2, while a refused file or a diverged replay exits
  // with 1.
  Outcome both = run({"--replay", File(), "--autoplay"});
  EXPECT_EQ(both.code, 2) << "a replay takes its inputs from the file alone";
}

/// Starts the real game recording a piloted run, and stops it with `signal` `ms` after its first
/// save (a slow build, a sanitizer's, may take longer than that to reach it).
int RecordAndStop(const std::string& file, const std::string& data, int signal, int ms) {
  // A separate process is needed because the signal would otherwise hit the test program itself.
  const std::string bin = LD_BUILD_DIR "/lumendrift";
  pid_t child = fork();
  if (child == 0) {
    std::FILE* out = std::freopen("/dev/null", "w", stdout);
    std::FILE* err = std::freopen("/dev/null", "w", stderr);
    (void)out, (void)err;
    // Seed 3 plays a long run: it is still going when stopped.
    execl(bin.c_str(), bin.c_str(), "--headless", "--autoplay", "--seed", "3", "--scenes",
          LD_SOURCE_DIR "/scenes", "--data-dir", data.c_str(), "--record", file.c_str(),
          static_cast<char*>(nullptr));
    // Reached only when execl fails. _exit ends the child without running the exit handlers or
    // flushing the buffers it inherited from the test program.
    _exit(127);
  }
  // The file's appearance marks the first save. Polls every 10 ms for up to 30 s (3000 tries),
  // then goes on even if no file came.
  for (int i = 0; i < 3000 && !std::filesystem::exists(file); ++i) usleep(10 * 1000);
  usleep(ms * 1000);
  kill(child, signal);
  int status = 0;
  // Waiting collects the child and makes sure it has finished with the file before the caller
  // reads it.
  waitpid(child, &status, 0);
  return status;
}

TEST_F(ReplayTest, ARunCutShortKeepsItsStartAsAnIncompleteRecording) {
  if (!std::filesystem::exists(LD_BUILD_DIR "/lumendrift")) GTEST_SKIP() << "lumendrift is not built";
  // Ctrl+C stops the run between frames and keeps all of it; a crash keeps what was saved last.
  for (int signal : {SIGINT, SIGKILL}) {
    SCOPED_TRACE(signal == SIGINT ? "Ctrl+C" : "killed");
    const std::string file = path(signal == SIGINT ? "int.ldrec" : "kill.ldrec");
    // The exit status is ignored, as the two signals end the process differently; the file left
    // behind is what is judged.
    RecordAndStop(file, path("data"), signal, 100);
    Recording rec;
    std::string error;
    ASSERT_TRUE(LoadRecording(file, rec, error)) << error;
    EXPECT_FALSE(rec.complete);
    EXPECT_GT(rec.frames, 0u);
    // An incomplete recording still replays with exit code 0 over the frames it holds, and the
    // output adds a note about it.
    Outcome r = run({"--replay", file});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.out.find("replay matched: " + std::to_string(rec.frames) + " frames"), std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("the recording is incomplete"), std::string::npos) << r.out;
  }
  EXPECT_TRUE(load().complete) << "a run that reached its end is complete";
}

}  // namespace
}  // namespace ld::test
