// The pilot plays whole runs from the menu and back; the summary line tells how they went.
#include <algorithm>
#include <cmath>
#include <set>

#include "tools_fixture.h"

namespace ld::test {
namespace {

using Json = nlohmann::json;

/// Checks the shape of a summary line and the sums that must agree within it.
void ExpectWellFormed(const Json& s) {
  // LastJsonLine returns a discarded value when the last line is not JSON, and this stops it
  // before the lookups below. A failed ASSERT leaves this helper, while the calling test carries
  // on.
  ASSERT_TRUE(s.is_object()) << s;
  // "running" belongs here because the frame-capped test checks its unfinished run with this
  // helper too.
  static const std::set<std::string> kOutcomes = {"victory", "glow out", "hit", "bomb on the shield",
                                                  "left",    "running"};
  EXPECT_TRUE(kOutcomes.count(s.value("outcome", ""))) << s;
  ASSERT_TRUE(s["clock"].is_number() && s["score"].is_number_integer() && s["level"].is_number_integer())
      << s;
  // The cast cuts rather than rounds: a clock of 83.97 must come with a score of 83, not 84.
  EXPECT_EQ(s["score"].get<int>(), static_cast<int>(s["clock"].get<double>()))
      << "the score is the clock cut to whole seconds";
  EXPECT_GE(s["level"].get<int>(), 1);
  EXPECT_LE(s["level"].get<int>(), 12);
  for (const char* colour : {"red", "blue", "yellow", "cyan", "orange", "purple"})
    EXPECT_TRUE(s["destroyed"][colour].is_number_integer()) << colour;
  for (const char* power :
       {"RedPowerUp", "BluePowerUp", "YellowPowerUp", "CyanPowerUp", "OrangePowerUp", "PurplePowerUp"})
    EXPECT_TRUE(s["powers"][power].is_number_integer()) << power;
  EXPECT_GE(s["revives"].get<int>(), 0);
  EXPECT_LE(s["revives"].get<int>(), 1) << "one revive per run";
  // Headless frames are 1/60 s each.
  EXPECT_NEAR(s["simulated_seconds"].get<double>(), s["frames"].get<double>() / 60, 0.01);
  // Real time depends on the machine, so its type is checked and its value is not.
  EXPECT_TRUE(s["wall_seconds"].is_number());
}

TEST_F(ToolsTest, PilotPlaysWholeRunsFromTheMenuAndBack) {
  int best = 0;
  for (const char* seed : {"1", "4", "9"}) {
    SCOPED_TRACE(seed);
    // No --frames here, so the run has to reach its own end. All three seeds use this test's one
    // data folder.
    Outcome r = run({"--autoplay", "--summary", "--seed", seed});
    ASSERT_EQ(r.code, 0) << r.err;
    Json s = LastJsonLine(r.out);
    ExpectWellFormed(s);
    EXPECT_NE(s["outcome"], "running") << "the run ended and the menu came back";
    int destroyed = 0;
    for (auto& [colour, n] : s["destroyed"].items()) destroyed += n.get<int>();
    EXPECT_GT(destroyed, 20) << "the pilot pops meteoroids, it does not just hide";
    // The level bound below applies to the best run, so levels 3, 5 and 4 would pass.
    best = std::max(best, s["level"].get<int>());
  }
  EXPECT_GE(best, 5) << "some runs get well into the schedule";
}

TEST_F(ToolsTest, FrameCapEndsAPilotedRunThatIsStillGoing) {
  // 900 frames are 15 simulated seconds (900 / 60), which cuts the run off while it is still
  // going.
  Outcome r = run({"--autoplay", "--summary", "--seed", "3", "--frames", "900"});
  ASSERT_EQ(r.code, 0) << r.err;
  Json s = LastJsonLine(r.out);
  ExpectWellFormed(s);
  EXPECT_EQ(s["outcome"], "running");
  EXPECT_EQ(s["frames"], 900);
  EXPECT_LT(s["score"].get<int>(), 500) << "the pilot got past the menu and the clock runs";
}

}  // namespace
}  // namespace ld::test
