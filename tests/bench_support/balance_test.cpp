// Balance runs: reading a child's summary, the table and the CSV, the options, and the runs
// themselves with small stand-in programs (and the game binary when it is built).
#include <gtest/gtest.h>
#include <sched.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/options.h"
#include "devtools/balance.h"

namespace {

// A file name of this test process's own, so suites of several builds can run at once.
std::string Scratch(const char* name) {
  return (std::filesystem::temp_directory_path() / ("ld-" + std::to_string(getpid()) + "-" + name)).string();
}

// Builds a child that started and ended by itself. Cases for a signal or a failed start set those
// fields on their own.
ld::ChildResult Child(int exitCode, std::string out) {
  ld::ChildResult c;
  c.started = true;
  c.exitCode = exitCode;
  c.out = std::move(out);
  return c;
}

TEST(BalanceRun, ReadsTheLastSummaryLineOfARunThatExitedWell) {
  // The child's output below also holds another JSON object and plain text before this line, so
  // the reader has to pick out the summary and not parse the output as a whole.
  const std::string summary =
      R"({"outcome":"hit","clock":347.8,"score":347,"level":4,"revives":1,"frames":10794,"simulated_seconds":179.9})";
  ld::BalanceRun r = ld::ReadBalanceRun(7, Child(0, "{\"noise\":1}\nplain text\n" + summary + "\n"));
  EXPECT_TRUE(r.finished);
  EXPECT_EQ(r.seed, 7u);
  EXPECT_EQ(r.outcome, "hit");
  EXPECT_EQ(r.level, 4);
  EXPECT_EQ(r.score, 347);
  EXPECT_EQ(r.frames, 10794);
  EXPECT_EQ(r.revives, 1);
}

TEST(BalanceRun, ACrashABadExitOrNoUsableSummaryIsAFailedRun) {
  const std::string good = R"({"outcome":"victory","level":12})";
  // The output is a complete victory summary, so only the exit status and signal can make this run
  // fail.
  ld::ChildResult killed = Child(-1, good);
  killed.signal = 11;
  ld::ChildResult notStarted;
  notStarted.error = "cannot start";
  const struct {
    const char* what;
    ld::ChildResult child;
  } cases[] = {
      {"non-zero exit with a summary", Child(1, good)},
      {"killed by a signal", killed},
      {"never started", notStarted},
      {"no summary", Child(0, "done\n")},
      {"truncated summary", Child(0, R"({"outcome":"victory","lev)")},
      {"summary without an outcome", Child(0, R"({"level":3})")},
      {"outcome not a string", Child(0, R"({"outcome":3,"level":3})")},
  };
  for (const auto& c : cases) {
    ld::BalanceRun r = ld::ReadBalanceRun(1, c.child);
    EXPECT_FALSE(r.finished) << c.what;
    EXPECT_EQ(r.outcome, "failed") << c.what;
    // Some of these children did print a level, 12 or 3. It must not leak into a failed run, or
    // the table would count the run as having reached that level.
    EXPECT_EQ(r.level, 0) << c.what;
    EXPECT_FALSE(r.problem.empty()) << c.what;
  }
  // What the run said last on stderr says why.
  ld::ChildResult refused = Child(1, "");
  // The output ends in an empty line and starts with an unrelated notice. The problem text takes
  // the last line that isn't blank and puts the exit code in front.
  refused.err = "notice\ncannot read the scenes folder /x (no such folder)\n\n";
  EXPECT_EQ(ld::ReadBalanceRun(1, refused).problem,
            "exit 1: cannot read the scenes folder /x (no such folder)");
}

// The finished flag follows from the outcome, so "failed" is the one name that yields an
// unfinished run.
ld::BalanceRun Ended(std::string outcome, int level) {
  ld::BalanceRun r;
  r.finished = outcome != "failed";
  r.outcome = std::move(outcome);
  r.level = level;
  return r;
}

// Returns the first line that begins with the given text, or an empty string when there is none,
// which the tests use to check that a row is absent.
std::string Row(const std::string& table, const std::string& start) {
  std::istringstream in(table);
  for (std::string line; std::getline(in, line);)
    if (line.rfind(start, 0) == 0) return line;
  return "";
}

TEST(BalanceTable, LevelsCountEveryRunThatGotThatFarAndEndsCountEachWay) {
  std::ostringstream out;
  // A run counts for each level up to the one it reached. Level 1 is reached by the runs ending at
  // 12, 3 and 1, which is 3 of 4 or 75%; level 3 by two, and level 4 by one. The failed run has
  // level 0, so it adds to no level row but still counts in the total of four.
  ld::WriteBalanceTable({Ended("victory", 12), Ended("hit", 3), Ended("glow out", 1), Ended("failed", 0)},
                        out);
  const std::string t = out.str();
  EXPECT_EQ(Row(t, "    1 "), "    1        3   75.0%");
  EXPECT_EQ(Row(t, "    3 "), "    3        2   50.0%");
  EXPECT_EQ(Row(t, "    4 "), "    4        1   25.0%");
  EXPECT_EQ(Row(t, "   12 "), "   12        1   25.0%");
  EXPECT_EQ(Row(t, "victory"), "victory                   1   25.0%");
  // A known ending keeps its row even when no run ended that way.
  EXPECT_EQ(Row(t, "bomb on the shield"), "bomb on the shield        0    0.0%");
  EXPECT_EQ(Row(t, "failed"), "failed                    1   25.0%");
  EXPECT_EQ(Row(t, "running"), "");  // shown only when a run was cut short by --frames
}

TEST(BalanceTable, AnOutcomeItDoesNotKnowIsShownNotDropped) {
  std::ostringstream out;
  ld::WriteBalanceTable({Ended("quit", 2)}, out);
  EXPECT_NE(Row(out.str(), "quit"), "");
  // Unlike the known endings, the failed row is left out when no run failed.
  EXPECT_EQ(Row(out.str(), "failed"), "");
}

TEST(BalanceCsv, OneRowPerRunAndAClearErrorWhenTheFileCannotBeWritten) {
  const std::string path = Scratch("balance.csv");
  std::string error;
  // The quotes and the comma would split or corrupt a plain CSV field. The writer has to wrap the
  // field in quotes and double the inner ones, as checked below.
  ld::BalanceRun odd = Ended("said \"no\", twice", 2);
  odd.seed = 9;
  ASSERT_TRUE(ld::WriteBalanceCsv({Ended("hit", 3), odd}, path, error)) << error;
  std::ifstream in(path);
  std::string header, first, second, extra;
  std::getline(in, header);
  std::getline(in, first);
  std::getline(in, second);
  EXPECT_FALSE(std::getline(in, extra));
  // Only the leading columns are pinned, so columns added after level don't break this test.
  EXPECT_EQ(header.rfind("seed,finished,exit_code,outcome,level", 0), 0u);
  EXPECT_NE(first.find(",hit,3,"), std::string::npos);
  EXPECT_NE(second.find(R"("said ""no"", twice")"), std::string::npos);
  std::filesystem::remove(path);

  EXPECT_FALSE(ld::WriteBalanceCsv({}, "/nonexistent-folder/balance.csv", error));
  EXPECT_EQ(error, "cannot write /nonexistent-folder/balance.csv");
}

TEST(BalanceOptions, ParsedAndRefusedWithOneLine) {
  ld::AppOptions o;
  std::string error;
  ASSERT_EQ(
      ld::ParseOptions({"--balance", "20", "--seed", "5", "--balance-csv", "out.csv", "--balance-jobs", "4"},
                       o, error),
      ld::ParseResult::Run);
  EXPECT_EQ(o.balance, 20);
  EXPECT_EQ(o.seed, 5u);
  EXPECT_EQ(o.balanceCsv, "out.csv");
  EXPECT_EQ(o.balanceJobs, 4);

  // Besides bad numbers, this covers combinations: a balance run excludes a script or a replay,
  // and the CSV and jobs options are refused without --balance.
  const std::vector<std::vector<std::string>> refused = {
      {"--balance"},
      {"--balance", "0"},
      {"--balance", "-3"},
      {"--balance", "ten"},
      {"--balance", "2", "--script", "s.txt"},
      {"--balance", "2", "--replay", "r.ldr"},
      {"--balance-csv", ""},
      {"--balance-csv", "runs.csv"},
      {"--balance", "2", "--balance-jobs", "0"},
      {"--balance", "2", "--balance-jobs", "many"},
      {"--balance-jobs", "3"},
  };
  for (const auto& args : refused) {
    ld::AppOptions bad;
    error.clear();
    EXPECT_EQ(ld::ParseOptions(args, bad, error), ld::ParseResult::Error) << args[0] << ' ' << args.size();
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(error.find('\n'), std::string::npos);
  }
}

TEST(BalanceOptions, ChildrenGetTheRunSettingsButNeverTheBalanceItself) {
  ld::AppOptions o;
  o.balance = 5;
  o.frames = 600;
  o.scenesDir = "/tmp/my scenes";
  o.ads = "offline";
  // No seed appears in the expected list, because PlayBalanceRuns takes the seeds separately. The
  // scenes path contains a space and must stay a single argument.
  const std::vector<std::string> args = ld::BalanceChildArgs(o);
  const std::vector<std::string> expected = {"--headless", "--autoplay",     "--summary", "--ads", "offline",
                                             "--scenes",   "/tmp/my scenes", "--frames",  "600"};
  EXPECT_EQ(args, expected);
}

// A stand-in for the game: reports, as its outcome, the data folder it was given, and whether
// the stored settings were there.
const std::vector<std::string> kShowDataFolder = {
    "-c", R"(test -f "$4/settings.dat" && s=1 || s=0; echo "{\"outcome\":\"$4\",\"level\":$2,\"score\":$s}")",
    "sh"};

TEST(BalanceRuns, EachRunGetsItsOwnFreshDataFolderStartingFromTheStoredSettings) {
  const std::filesystem::path settings = Scratch("settings.dat");
  std::ofstream(settings) << "Score 120\n";
  long long reported = 0;
  // With sh -c, the trailing "sh" becomes $0 and the arguments added for each run start at $1. The
  // script therefore reads the seed from $2 and the data folder from $4.
  std::vector<ld::BalanceRun> runs = ld::PlayBalanceRuns(
      "/bin/sh", {3, 4, 5, 6}, kShowDataFolder, 3, settings.string(), [&](long long done, long long count) {
        EXPECT_EQ(count, 4);
        reported = done;
      });
  // The settings file may go only after the call returns, since each run starts from a copy of it.
  std::filesystem::remove(settings);
  ASSERT_EQ(runs.size(), 4u);
  EXPECT_EQ(reported, 4);
  for (size_t i = 0; i < runs.size(); ++i) {
    EXPECT_TRUE(runs[i].finished);
    // Results come back in the order of the seeds given, whichever child ends first.
    EXPECT_EQ(runs[i].seed, 3 + i);
    EXPECT_EQ(runs[i].level, int(3 + i));  // the seed it was given
    EXPECT_EQ(runs[i].score, 1);           // the stored settings were copied in
    // The outcome holds the folder's path as the child saw it, so this checks that the folder was
    // removed after the run.
    EXPECT_FALSE(std::filesystem::exists(runs[i].outcome)) << "folder left behind";
    for (size_t j = 0; j < i; ++j) EXPECT_NE(runs[i].outcome, runs[j].outcome);
  }
}

TEST(BalanceRuns, AProgramThatFailsOrIsMissingMakesFailedRuns) {
  // The first program starts and exits non-zero, the second can't be started at all. Both must
  // still give one result per seed, with no settings file and no progress callback.
  for (const char* program : {"/bin/false", "/nonexistent/lumendrift"}) {
    std::vector<ld::BalanceRun> runs = ld::PlayBalanceRuns(program, {1, 2}, {}, 2, "", nullptr);
    ASSERT_EQ(runs.size(), 2u);
    for (const ld::BalanceRun& r : runs) EXPECT_FALSE(r.finished) << program;
  }
}

TEST(BalanceRuns, TheGameBinaryPlaysShortSeededRuns) {
  const std::string binary = std::string(LD_BUILD_DIR) + "/lumendrift";
  if (!std::filesystem::exists(binary)) GTEST_SKIP() << "build the lumendrift target to run this";
  ld::AppOptions o;
  o.frames = 300;
  o.scenesDir = std::string(LD_SOURCE_DIR) + "/scenes";
  std::vector<ld::BalanceRun> runs =
      ld::PlayBalanceRuns(binary, {1, 2}, ld::BalanceChildArgs(o), 2, "", nullptr);
  ASSERT_EQ(runs.size(), 2u);
  for (const ld::BalanceRun& r : runs) {
    EXPECT_TRUE(r.finished) << "seed " << r.seed << " exit " << r.exitCode;
    // A run cut short by the frame limit still counts as finished, and it reports exactly the
    // frames it was allowed.
    EXPECT_EQ(r.frames, 300);
    EXPECT_GT(r.peakRssKiB, 0);
  }
}

}  // namespace

TEST(BalanceRuns, WorkersDefaultToTheCpusThisProcessMayUse) {
  cpu_set_t all;
  ASSERT_EQ(sched_getaffinity(0, sizeof all, &all), 0);
  EXPECT_EQ(ld::UsableCpus(), CPU_COUNT(&all));
  cpu_set_t one;
  CPU_ZERO(&one);
  // Takes the first CPU from the current mask instead of assuming CPU 0, which a restricted
  // environment may not allow; pinning to a CPU outside the allowed set would fail.
  for (int c = 0; c < CPU_SETSIZE; ++c)
    if (CPU_ISSET(c, &all)) {
      CPU_SET(c, &one);
      break;
    }
  ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);  // as `taskset -c N` would
  EXPECT_EQ(ld::UsableCpus(), 1);
  // Puts the old mask back, since it would otherwise stay in force for later tests in this process
  // and be inherited by the children they start.
  sched_setaffinity(0, sizeof all, &all);
}
