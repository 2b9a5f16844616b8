// The command line, scenario scripts and the harness's own commands.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "app/game_app.h"
#include "app/options.h"
#include "build_settings.h"
#include "devtools/script.h"
#include "harness.h"
#include "platform/ads.h"

namespace {

namespace fs = std::filesystem;

/// A temporary folder with scenes/, data/ and script files, removed afterwards.
class TempDir {
 public:
  // create_directory returns false when the name is already taken, and the loop then draws another
  // number. A real failure, such as an unwritable temporary folder, throws and so ends the loop.
  TempDir() {
    std::random_device rd;
    for (;;) {
      root_ = fs::temp_directory_path() / ("ld-app-" + std::to_string(rd()));
      if (fs::create_directory(root_)) break;
    }
  }
  ~TempDir() {
    // With an error code remove_all reports a failed cleanup quietly; an exception leaving a
    // destructor would end the whole test program.
    std::error_code ec;
    fs::remove_all(root_, ec);
  }
  std::string write(const std::string& rel, const std::string& text) {
    fs::path p = root_ / rel;
    fs::create_directories(p.parent_path());
    // The stream is a temporary, closed at the end of this statement, so the text is on disk
    // before the path is handed out. An existing file is replaced, which several tests use to swap
    // a scene or script.
    std::ofstream(p) << text;
    return p.string();
  }
  // Creates nothing, so a test can name a folder that the app is expected to make itself.
  std::string path(const std::string& rel) const { return (root_ / rel).string(); }

 private:
  fs::path root_;
};

struct Outcome {
  int code;
  std::string out, err;
};

// Runs the app inside the test process, with its two output streams captured. Process-wide state
// such as the ad network's mode therefore outlives the call.
Outcome RunArgs(const std::vector<std::string>& args) {
  std::ostringstream out, err;
  int code = ld::RunApp(args, out, err);
  return {code, out.str(), err.str()};
}

/// Two small scenes that use engine components only.
void WriteScenes(TempDir& t) {
  t.write("scenes/menu.json", R"({"scene": "menu", "objects": [{"name": "Title"}]})");
  // Wall's position is relative to Arena and leaves out the depth, which counts as 0: (1, 2, 3) +
  // (0, 1, 0) puts it at (1, 3, 3) in the world.
  t.write("scenes/play.json", R"({"scene": "play", "objects": [
    {"name": "Arena", "position": [1, 2, 3], "children": [{"name": "Wall", "position": [0, 1]}]}
  ]})");
}

TEST(CommandLine, ParsesOptionsAndRefusesBadOnes) {
  ld::AppOptions o;
  std::string error;
  ASSERT_EQ(ld::ParseOptions(
                {"--headless", "--frames", "12",         "--seed",    "99",       "--scene", "play",
                 "--scenes",   "s",        "--data-dir", "d",         "--script", "x.txt",   "--screenshot",
                 "a.png",      "--ads",    "slow",       "--verbose", "--window", "915x412"},
                o, error),
            ld::ParseResult::Run)
      << error;
  EXPECT_TRUE(o.headless);
  EXPECT_EQ(o.frames, 12);
  EXPECT_EQ(o.seed, 99u);
  EXPECT_EQ(o.scene, "play");
  EXPECT_EQ(o.scenesDir, "s");
  EXPECT_EQ(o.dataDir, "d");
  EXPECT_EQ(o.script, "x.txt");
  EXPECT_EQ(o.screenshot, "a.png");
  EXPECT_EQ(o.ads, "slow");
  EXPECT_TRUE(o.verbose);
  EXPECT_EQ(o.windowWidth, 915);
  EXPECT_EQ(o.windowHeight, 412);
  ld::AppOptions notched;
  // The numbers are stored in the order given. The two non-zero ones differ, so a reversed order
  // would be noticed.
  ASSERT_EQ(ld::ParseOptions({"--safe-area", "88,0,0,24"}, notched, error), ld::ParseResult::Run) << error;
  EXPECT_EQ(notched.safeArea[0], 88);
  EXPECT_EQ(notched.safeArea[3], 24);

  // Rows cover a missing value, a wrong sign, trailing characters, unknown names and numbers out
  // of range. Those with a line break or 100000 characters are there for the checks on the
  // message's form in the loop below.
  const std::vector<std::vector<std::string>> bad = {
      {"--bogus"},
      {"--frames"},
      {"--frames", "-1"},
      {"--frames", "ten"},
      {"--frames", "5x"},
      {"--seed", "-3"},
      {"--scene", "credits"},
      {"--ads", "always"},
      {"--scenes", ""},
      {"headless"},
      {"--window", "915"},
      {"--window", "0x412"},
      {"--window", "915x-4"},
      {"--window", "99999x412"},
      {"--safe-area", "1,2,3"},
      {"--safe-area", "1,2,3,4,5"},
      {"--safe-area", "-1,0,0,0"},
      {"--safe-area", "0,0,0,5000"},
      {"--balance", "0"},
      {"--balance", "100001"},
      {"--balance", "18446744073709551615"},
      {"--frames\n0"},
      {"--seed", "1\n2"},
      {"--ads", std::string(100000, 'x')},
      {"--window", "1\n2"},
      {"--safe-area", "1\n2"},
      {"--balance-jobs", "1\n2"},
  };
  for (auto& args : bad) {
    // Fresh options for every row, so nothing parsed from one row can carry over into the next.
    ld::AppOptions b;
    EXPECT_EQ(ld::ParseOptions(args, b, error), ld::ParseResult::Error) << args[0];
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(error.find('\n'), std::string::npos) << "one line: " << error;
    // The row with 100000 characters must pass this too, so a message has to shorten the value it
    // quotes.
    EXPECT_LT(error.size(), 200u);
  }
  ld::AppOptions b;
  ld::ParseOptions({"--seed", "1\n2"}, b, error);
  // The line break typed by the user comes back as a backslash and an n, which keeps the message
  // on one line.
  EXPECT_EQ(error, "--seed takes a whole number, got \"1\\n2\"");
}

// A command line that cannot be understood exits with 2, and the informational options with 0.
// Exit code 1 is kept for scenes and scripts that are refused, as the tests further down check.
TEST(CommandLine, ExitCodesAndUsage) {
  Outcome bad = RunArgs({"--headless", "--jump"});
  EXPECT_EQ(bad.code, 2);
  EXPECT_NE(bad.err.find("unknown option \"--jump\""), std::string::npos);
  // After a mistake the usage goes to the error stream; when asked for with --help it goes to
  // standard output.
  EXPECT_NE(bad.err.find("usage: lumendrift"), std::string::npos);

  Outcome help = RunArgs({"--help"});
  EXPECT_EQ(help.code, 0);
  EXPECT_NE(help.out.find("--data-dir DIR"), std::string::npos);

  Outcome version = RunArgs({"--version"});
  EXPECT_EQ(version.code, 0);
  EXPECT_EQ(version.out, std::string("lumendrift ") + ld::build::VERSION + "\n");
}

TEST(CommandLine, HeadlessRunsItsFramesAndRefusedScenesExitOne) {
  TempDir t;
  WriteScenes(t);
  Outcome ok = RunArgs({"--headless", "--frames", "5", "--scene", "play", "--scenes", t.path("scenes"),
                        "--data-dir", t.path("data")});
  EXPECT_EQ(ok.code, 0) << ok.err;
  // WriteScenes makes no data folder, so finding one shows that the app created it.
  EXPECT_TRUE(fs::is_directory(t.path("data")));

  Outcome offline = RunArgs({"--headless", "--frames", "1", "--ads", "offline", "--scenes", t.path("scenes"),
                             "--data-dir", t.path("data")});
  EXPECT_EQ(offline.code, 0) << offline.err;
  // The mode is still set after RunApp has returned, so Reset is needed to keep later tests in
  // this process from running offline.
  EXPECT_EQ(ld::ads::NetworkMode(), "offline");
  ld::ads::Reset();

  // Replaces the valid play scene from WriteScenes with one whose component type is not
  // registered.
  t.write("scenes/play.json", R"({"objects": [{"name": "A", "components": [{"type": "NoSuchThing"}]}]})");
  Outcome refused = RunArgs({"--headless", "--frames", "5", "--scene", "play", "--scenes", t.path("scenes"),
                             "--data-dir", t.path("data")});
  EXPECT_EQ(refused.code, 1);
  // Compares the whole error output: one line with the file, the path to the faulty value inside
  // it, and the reason. Indexes count from 0.
  EXPECT_EQ(refused.err, t.path("scenes") +
                             "/play.json: objects[0].components[0].type: unknown component type "
                             "\"NoSuchThing\"\n");
}

TEST(CommandLine, SettingsLiveInTheDataDir) {
  TempDir t;
  WriteScenes(t);
  const std::vector<std::string> common = {"--headless", "--scenes",     t.path("scenes"),
                                           "--data-dir", t.path("data"), "--script"};
  auto withScript = [&](const std::string& text) {
    auto args = common;
    // `common` ends with --script, so the path added here becomes that option's value.
    args.push_back(t.write("s.txt", text));
    return RunArgs(args);
  };
  ASSERT_EQ(withScript("setting HighScore 42\nframes 1\n").code, 0);
  EXPECT_TRUE(fs::exists(t.path("data/settings.dat")));
  // This second run sets nothing itself, so the 42 it prints can have come only from the file the
  // first run left in the data folder.
  Outcome again = withScript("print settings\n");
  ASSERT_EQ(again.code, 0) << again.err;
  EXPECT_EQ(nlohmann::json::parse(again.out)["settings"]["HighScore"], 42);
}

/// Runs `script` headless on the scenes of `t` and parses its printed lines; false on failure.
bool RunScriptLines(TempDir& t, const std::string& script, std::vector<nlohmann::json>& json) {
  // No --scene is passed: a script that needs a particular scene names it with its own command.
  Outcome r =
      RunArgs({"--headless", "--scenes", t.path("scenes"), "--data-dir", t.path("data"), "--script", script});
  if (r.code != 0) {
    // Records the app's error text and returns false, so the caller's ASSERT_TRUE stops the test
    // before it indexes lines that were never printed.
    ADD_FAILURE() << r.err;
    return false;
  }
  std::istringstream lines(r.out);
  // Parsing throws on anything that is not JSON, so a stray line of plain text in the output also
  // fails the test.
  for (std::string l; std::getline(lines, l);) json.push_back(nlohmann::json::parse(l));
  return true;
}

TEST(Scripts, PrintJsonLinesAndChangeObjects) {
  TempDir t;
  WriteScenes(t);
  std::string script = t.write("s.txt",
                               "# a comment, then a blank line\n"
                               "\n"
                               "setting isSound 0\n"
                               "scene play\n"
                               "start\n"
                               "frames 2\n"
                               "print Arena/Wall\n"
                               "set Arena position 5 6\n"
                               "set Arena/Wall active false\n"
                               "print Arena/Wall\n"
                               "print settings\n"
                               "print scene\n"
                               "print helper\n");
  std::vector<nlohmann::json> json;
  ASSERT_TRUE(RunScriptLines(t, script, json));
  // Five print commands give five lines; the comment, the blank line and the other commands print
  // nothing.
  ASSERT_EQ(json.size(), 5u);
  EXPECT_EQ(json[0]["object"], "Arena/Wall");
  EXPECT_EQ(json[0]["active"], true);
  EXPECT_EQ(json[0]["position"], nlohmann::json::parse("[1, 3, 3]"));
  EXPECT_TRUE(json[0]["components"].is_object());
  EXPECT_EQ(json[1]["active"], false);
  // Arena moves to (5, 6) and keeps its depth of 3, so Wall, one unit above it, lands on (5, 7,
  // 3).
  EXPECT_EQ(json[1]["position"], nlohmann::json::parse("[5, 7, 3]"));  // X Y keeps the depth
  EXPECT_EQ(json[2]["settings"]["isSound"], 0);
  EXPECT_EQ(json[3], nlohmann::json::parse(R"({"scene": "play", "index": 1})"));
  EXPECT_EQ(json[4], nlohmann::json::parse(R"({"helper": null})"));  // this scene has none
}

// What the engine keeps beyond the described fields shows too: turns, scales, enabled flags, a
// body's motion, an animator's flags and triggers, a channel's state, the time; and objects that
// share a name are reached one by one.
TEST(Scripts, PrintEngineStateAndReachTwinsByIndex) {
  TempDir t;
  t.write("scenes/menu.json", R"({"scene": "menu", "objects": [{"name": "Title"}]})");
  t.write("scenes/play.json", R"({"scene": "play", "objects": [
    {"name": "Twin", "position": [1, 0], "children": [{"name": "Eye", "position": [0, 1]}]},
    {"name": "Twin", "position": [2, 0], "scale": [2, 3, 1], "children": [{"name": "Eye", "position": [0, 2]}],
     "components": [{"type": "Rigidbody2D", "gravityScale": 0}, {"type": "Animator"},
                    {"type": "AudioSource", "clip": "click", "loop": true}]}
  ]})");
  // Twin[1] is the second twin, as indexes count from 0. The prints come after the single frame
  // and advance nothing, so they all describe the same moment.
  std::string script = t.write("s.txt",
                               "scene play\n"
                               "frames 1\n"
                               "set Twin[1] rotation 30\n"
                               "set Twin[1] Rigidbody2D.gravityScale 0\n"
                               "print Twin[1]\n"
                               "print Twin[1]/Eye\n"
                               "print Twin/Eye\n"
                               "print time\n"
                               "print ad\n");
  std::vector<nlohmann::json> json;
  ASSERT_TRUE(RunScriptLines(t, script, json));
  ASSERT_EQ(json.size(), 5u);
  EXPECT_EQ(json[0]["position"], nlohmann::json::parse("[2, 0, 0]"));
  EXPECT_EQ(json[0]["rotation"], 30);
  EXPECT_EQ(json[0]["scale"], nlohmann::json::parse("[2, 3, 1]"));
  EXPECT_EQ(json[0]["enabled"],
            nlohmann::json::parse(R"({"Rigidbody2D": true, "Animator": true, "AudioSource": true})"));
  // Gravity is off and nothing pushes the body, so it is still at rest after the frame.
  EXPECT_EQ(json[0]["state"]["Rigidbody2D"],
            nlohmann::json::parse(R"({"velocity": [0, 0], "angularVelocity": 0})"));
  EXPECT_EQ(json[0]["state"]["Animator"],
            nlohmann::json::parse(R"({"flags": {}, "triggers": {}, "lastTrigger": ""})"));
  // A clip and the loop flag are set, yet the source is silent: setting them does not start
  // playback.
  EXPECT_EQ(json[0]["state"]["AudioSource"],
            nlohmann::json::parse(R"({"playing": false, "paused": false, "clip": "click"})"));
  // The second twin's eye: (0, 2) scaled by its twin's (2, 3) and turned by its 30 degrees.
  EXPECT_NEAR(json[1]["position"][1].get<double>(), 6 * std::cos(30 * 3.14159265 / 180), 1e-4);
  // The first twin sits at height 0 and its eye 1 above it, giving 1. The second twin's eye would
  // give 6 times the cosine of 30 degrees, about 5.2.
  EXPECT_EQ(json[2]["position"][1], 1) << "without an index, the first found";
  // The one frame comes from the script's `frames 1`.
  EXPECT_EQ(json[3],
            nlohmann::json::parse(R"({"time": {"timeScale": 1, "fixedDeltaTime": 0.02, "frame": 1}})"));
  EXPECT_EQ(json[4], nlohmann::json::parse(R"({"ad": {"open": false, "kind": "", "closable": false}})"));
}

TEST(Scripts, RefusedLinesGiveTheirNumberAndExitOne) {
  TempDir t;
  WriteScenes(t);
  // `printsFirst` tells the two kinds of fault apart: whether lines before the faulty one had
  // already run and printed when the script stopped.
  struct Case {
    std::string text, message;
    bool printsFirst;
  };
  const std::vector<Case> cases = {
      {"start\nprint scene\n\n# fine so far\njump 3\n", ":5: unknown command \"jump\"", false},
      {"frames ten\n", ":1: frames takes a whole number, got \"ten\"", false},
      {"toggle A maybe\n", ":1: toggle takes on or off, got \"maybe\"", false},
      {"stick 1\n", ":1: stick takes H V", false},
      {"stick nan 0\n", ":1: stick takes two numbers from -1 to 1", false},
      {"set A position 1 inf\n", ":1: set position takes numbers, got \"inf\"", false},
      {"set A position 1\n", ":1: set position takes X Y [Z]", false},
      {"safe-area 0 0 40\n", ":1: safe-area takes LEFT TOP RIGHT BOTTOM", false},
      {"safe-area 0 -1 40 0\n", ":1: safe-area takes four numbers of window units, 0 or more, got \"-1\"",
       false},
      {"safe-area 0 nan 40 0\n", ":1: safe-area takes four numbers of window units, 0 or more, got \"nan\"",
       false},
      {"press \"Open\n", ":1: unclosed quote", false},
      // Faults that show only while running stop there, after the lines before them ran.
      {"print scene\nprint Nobody\n", ":2: no object \"Nobody\"", true},
      {"start\nseed 3\n", ":2: seed must come before start", false},
      {"click Arena\n", ":1: object \"Arena\" has no Button", false},
      {"set Arena Probe.speed 3\n", ":1: object \"Arena\" has no Probe", false},
      {"set A rotation left\n", ":1: set rotation takes a number of degrees, got \"left\"", false},
      {"ad open\n", ":1: ad takes close, got \"open\"", false},
      {"ad close\n", ":1: no advertisement is open", false},
      {"print Arena[1]\n", ":1: no object \"Arena[1]\"", false},
      {"print Arena[x]\n", ":1: no object \"Arena[x]\"", false},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.text);
    std::string script = t.write("bad.txt", c.text);
    Outcome r = RunArgs({"--headless", "--scene", "play", "--scenes", t.path("scenes"), "--data-dir",
                         t.path("data"), "--script", script});
    EXPECT_EQ(r.code, 1);
    // The message starts with the script's path and is the whole error output, so a second
    // complaint would fail the case.
    EXPECT_EQ(r.err, script + c.message + "\n");
    EXPECT_EQ(!r.out.empty(), c.printsFirst) << r.out;
  }
}

TEST(Scripts, WhatIsNotAScriptFileIsRefusedInOneLine) {
  TempDir t;
  WriteScenes(t);
  // Opening a pipe for reading waits for a writer, and none ever comes here. The kind of file must
  // be checked before it is opened that way, or the test would hang.
  ASSERT_EQ(mkfifo(t.path("pipe").c_str(), 0600), 0);
  fs::create_directory(t.path("folder"));
  // One byte over the limit: 1048576 + 1. The file is a single long comment, so its size is the
  // one thing that can get it refused.
  t.write("big.txt", std::string((1 << 20) + 1, '#'));
  struct Case {
    std::string path, says;
  };
  const std::vector<Case> cases = {
      {"/dev/zero", "the script is not a regular file"},       // would grow without end
      {t.path("pipe"), "the script is not a regular file"},    // would block
      {t.path("folder"), "the script is not a regular file"},  // used to run nothing and exit 0
      {t.path("big.txt"), "the script is larger than 1 MiB"}, {t.path("none.txt"), "cannot open the script"},
  };
  for (const Case& c : cases) {
    Outcome r = RunArgs(
        {"--headless", "--scenes", t.path("scenes"), "--data-dir", t.path("data"), "--script", c.path});
    EXPECT_EQ(r.code, 1) << c.path;
    // Each refusal names the path without a line number, as no line was read.
    EXPECT_EQ(r.err, c.path + ": " + c.says + "\n");
  }
}

TEST(Scripts, FrameBudgetCapsTheRun) {
  TempDir t;
  WriteScenes(t);
  std::ostringstream out;
  ld::Session session;
  session.setScenesDir(t.path("scenes"));
  std::vector<ld::ScriptLine> lines;
  std::string error;
  // The script asks for 200 frames in all, against the budget of 150 given to the runner below.
  ASSERT_TRUE(ld::ParseScript("frames 100\nframes 100\n", "s", lines, error)) << error;
  ld::ScriptRunner runner(session, 1, 150, out);
  // Running out of budget is not an error: run still returns true.
  ASSERT_TRUE(runner.run(lines, "s", error)) << error;
  // The first command gets its 100 frames and the second is cut to the 50 that remain.
  EXPECT_EQ(session.rt().frameCount(), 150u);
  EXPECT_EQ(runner.framesLeft(), 0);
}

TEST(Scripts, SameSeedSameRun) {
  // The real play scene, twice with one seed: everything printed must match.
  std::string scenes = std::string(LD_SOURCE_DIR) + "/scenes";
  TempDir t;
  // The script prints the log, the sounds and the helper's state after 240 frames, so a difference
  // in any of these shows in the output.
  std::string script = t.write("s.txt",
                               "setting isSound 1\nsetting firsttime 1\nstick 0.5 -0.25\nframes 240\n"
                               "print log\nprint sounds\nprint helper\n");
  auto once = [&](const char* data) {
    // Each run gets a data folder of its own; with a shared one, settings saved by the first run
    // could change the second.
    return RunArgs({"--headless", "--scene", "play", "--seed", "11", "--scenes", scenes, "--data-dir",
                    t.path(data), "--script", script});
  };
  Outcome a = once("a"), b = once("b");
  // Checked before the comparison, since two runs that both failed could print the same nothing
  // and pass as equal.
  ASSERT_EQ(a.code, 0) << a.err;
  EXPECT_EQ(a.out, b.out);
}

TEST(Binary, RunsFromTheBuild) {
  std::string bin = std::string(LD_BUILD_DIR) + "/lumendrift";
  // Skips instead of failing, so the tests can also be built and run without the game's
  // executable.
  if (!fs::exists(bin)) GTEST_SKIP() << "lumendrift is not built";
  int status = std::system((bin + " --headless --nonsense >/dev/null 2>&1").c_str());
  // std::system returns a wait status, not the exit code. It must first be known that the program
  // ended by itself and not by a signal; then the code can be taken out.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 2);
}

TEST(Binary, SettingsProblemsReachStderrWithoutVerbose) {
  std::string bin = std::string(LD_BUILD_DIR) + "/lumendrift";
  if (!fs::exists(bin)) GTEST_SKIP() << "lumendrift is not built";
  TempDir t;
  WriteScenes(t);
  // Plants a file that cannot be read as settings, in the place where the app looks for them.
  t.write("data/settings.dat", "not settings");
  const std::string cmd = bin + " --headless --frames 2 --scenes " + t.path("scenes") + " --data-dir " +
                          t.path("data") + " 2>" + t.path("err.txt");
  // Damaged settings do not stop the game: it falls back to defaults, runs its frames and exits
  // with 0.
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  std::ifstream in(t.path("err.txt"));
  std::string err((std::istreambuf_iterator<char>(in)), {});
  // The full error output is compared, so the run must report this one line and nothing else,
  // without --verbose.
  EXPECT_EQ(err, "settings: " + t.path("data") + "/settings.dat is damaged; set aside as " + t.path("data") +
                     "/settings.dat.damaged-1; using defaults\n");
}

/// Counts what its handlers are asked to do.
class Switchboard : public ld::Behaviour {
  LD_COMPONENT(Switchboard)
 public:
  int clicks = 0, presses = 0, releases = 0, backs = 0;
  bool lastToggle = false;
  void describe(ld::FieldList& f) override {
    // The one counter that tests can reach by name, as `Switchboard.clicks`; the others are read
    // through the pointer.
    f.add("clicks", clicks);
    // The names given here are the part after the colon in the buttons' `Board:onClick` strings.
    f.handler<&Switchboard::onClick>("onClick");
    f.handler<&Switchboard::onPress>("onPress");
    f.handler<&Switchboard::onRelease>("onRelease");
    f.handler<&Switchboard::onToggle>("onToggle");
  }
  void onClick() { ++clicks; }
  void onPress() { ++presses; }
  void onRelease() { ++releases; }
  void onToggle(bool on) { lastToggle = on; }
  void onFrame() override {
    // Looks once a frame, so a key that stayed down for three frames would count three times.
    if (ld::Input::backKeyDown()) ++backs;
  }
};

void BuildPanel(ld::Scene& s) {
  auto& board = s.createObject("Board");
  board.addComponent<Switchboard>();
  auto& hud = s.createObject("HUD");
  auto& fire = s.createObject("Fire", &hud);
  auto& b = fire.addComponent<ld::Button>();
  // The key is what `press("power")` finds this button by; its object name, Fire, plays no part.
  b.key = "space";
  b.onPress = "Board:onPress";
  b.onRelease = "Board:onRelease";
  auto& ok = s.createObject("Ok", &hud);
  ok.addComponent<ld::Button>().onClick = "Board:onClick";
  auto& sw = s.createObject("Switch", &hud);
  sw.addComponent<ld::Toggle>().onValueChanged = "Board:onToggle";
  auto& hidden = s.createObject("Hidden");
  // Bound to the same handler as Ok, so a click that wrongly got through would raise the same
  // counter.
  hidden.addComponent<ld::Button>().onClick = "Board:onClick";
  hidden.setActive(false);
}

TEST(HarnessCommands, ButtonsToggleBackAndStick) {
  Harness h;
  ASSERT_TRUE(h.loadFixture(BuildPanel));
  auto* board = h.get<Switchboard>("Board");
  ASSERT_TRUE(board);

  EXPECT_TRUE(h.click("HUD/Ok"));
  EXPECT_TRUE(h.press("power"));  // the space-key button, whatever it is called
  EXPECT_TRUE(h.release("HUD/Fire"));
  EXPECT_TRUE(h.toggle("HUD/Switch", false));
  EXPECT_EQ(board->clicks, 1);
  EXPECT_EQ(board->presses, 1);
  EXPECT_EQ(board->releases, 1);
  EXPECT_FALSE(board->lastToggle);
  // Reads the counter again through the described field, which must agree with the member itself.
  EXPECT_EQ(h.field("Board", "Switchboard.clicks"), 1);

  // A hidden button takes no input.
  std::string error;
  // Asks the session directly, because the harness's own click would record a test failure for the
  // refusal expected here.
  EXPECT_FALSE(h.session().click("Hidden", error));
  EXPECT_EQ(error, "button \"Hidden\" is hidden or not interactable");
  EXPECT_EQ(board->clicks, 1);

  // The back key is down for exactly one frame.
  h.frames(1);
  h.back();
  // Three frames are run although one would do, so that a key left down would be counted more than
  // once.
  h.frames(3);
  EXPECT_EQ(board->backs, 1);

  h.stick(0.5f, -2);
  // The stick is limited to the range from -1 to 1 on each axis: -2 becomes -1, while 0.5 stays as
  // it is.
  EXPECT_EQ(h.rt().input().stick, ld::Vec2(0.5f, -1));
}

TEST(HarnessCommands, MissingThingsFailTheTestWithoutACrash) {
  Harness h;
  ASSERT_TRUE(h.loadFixture(BuildPanel));
  // The macro passes only if the call records a non-fatal failure containing this text, so these
  // lines test that the harness complains and then carries on.
  EXPECT_NONFATAL_FAILURE(h.object("Nope"), "no object \"Nope\" in the scene");
  EXPECT_NONFATAL_FAILURE(h.get<ld::Toggle>("HUD/Ok"), "object \"HUD/Ok\" has no Toggle");
  EXPECT_NONFATAL_FAILURE(h.click("HUD/Nope"), "no object \"HUD/Nope\"");
  EXPECT_NONFATAL_FAILURE(h.field("Board", "Switchboard.nothing"), "Switchboard has no field \"nothing\"");
  EXPECT_NONFATAL_FAILURE(h.set("Board", "Switchboard.clicks", "\"many\""),
                          "Switchboard.clicks: expected a whole number, got \"many\"");

  // A second harness that never gets a scene, to show that later calls cope with a failed load.
  Harness refused;
  refused.session().setScenesDir("/nonexistent");
  EXPECT_NONFATAL_FAILURE(refused.loadScene("play"), "/nonexistent/play.json: cannot open the file");
  EXPECT_NONFATAL_FAILURE(refused.object("Player"), "no object");
  refused.frames(3);  // nothing to run, nothing breaks
  EXPECT_EQ(refused.settings().values().size(), 0u);
}

TEST(HarnessCommands, SettingsLogAndSceneRequests) {
  Harness h;
  // Set before the fixture is loaded, to show that loading does not reset settings.
  h.setting("isSound", 0);
  ASSERT_TRUE(h.loadFixture(BuildPanel));
  EXPECT_EQ(h.settings().getInt("isSound", 1), 0);

  h.rt().log("one");
  EXPECT_EQ(h.logSince(), std::vector<std::string>{"one"});
  h.rt().log("two");
  // logSince returns what was added since its last call, so "one" is not repeated; `logged` still
  // searches the earlier lines and finds it.
  EXPECT_EQ(h.logSince(), std::vector<std::string>{"two"});
  EXPECT_TRUE(h.logged("one"));

  // -1 stands for no request yet. The request below is visible at once, while the scene change
  // waits for the next frame.
  EXPECT_EQ(h.requestedScene(), -1);
  h.rt().loadScene(0);
  EXPECT_EQ(h.requestedScene(), 0);
  h.frames(1);
  EXPECT_EQ(h.activeScene(), 0);
  EXPECT_EQ(h.requestedScene(), 0);  // still told after the load took effect
}

TEST(HarnessCommands, SettingsFileSurvivesARun) {
  Harness first;
  // Without an argument the harness chooses the file and returns its path, which the second
  // harness is then given.
  std::string path = first.useSettingsFile();
  first.setting("HighScore", 321);
  ASSERT_TRUE(first.loadFixture(BuildPanel));
  first.frames(1);
  // The first session ends before the second opens the file, so the value has to travel through
  // the disk.
  first.session().shutdown();

  Harness second;
  second.useSettingsFile(path);
  // The fallback of 0 differs from the stored 321, so a lost value cannot pass unnoticed.
  EXPECT_EQ(second.settings().getInt("HighScore", 0), 321);
}

}  // namespace
