// The summary observer on the real play scene: each way a run ends, and what it counts.
#include <gtest/gtest.h>

#include <charconv>
#include <cstdlib>
#include <functional>

#include "devtools/run_summary.h"
#include "harness.h"
#include "meteoroids/ObjectPooler.h"
#include "meteoroids/ProjectilePooler.h"
#include "platform/ads.h"
#include "platform/runtime.h"

namespace {

using Json = nlohmann::json;

/// A play scene past its first frames, with the observer watching every frame.
class WatchedRun {
 public:
  WatchedRun() {
    ld::ads::Reset();
    ld::ads::SetImmediateDelivery(true);
    h.setting("firsttime", 0);
    h.setting("firstPower", 1);
    EXPECT_TRUE(h.loadScene("play"));
    step(5);
  }
  ~WatchedRun() { ld::ads::Reset(); }

  /// Runs frames with the observer watching each one.
  void step(int n) {
    for (int i = 0; i < n && h.activeScene() >= 0; ++i) {
      h.frames(1);
      summary.afterFrame(h.session());
    }
  }
  /// Runs until the run is over, answering whatever the way home shows with `answer`.
  void finish(const std::function<void()>& answer, int limit = 3000) {
    for (int i = 0; i < limit && !summary.runOver(); ++i) {
      if (ld::ads::Overlay::closeAvailable() && ld::ads::Overlay::secondsLeft() <= 0)
        ld::ads::Overlay::close();
      if (answer) answer();
      step(1);
    }
    ASSERT_TRUE(summary.runOver()) << "the run did not end";
  }
  bool shown(const char* path) { return h.find(path) && h.find(path)->activeInHierarchy(); }
  void tapIfShown(const char* path) {
    if (shown(path)) h.click(path);
  }
  /// Steers the star into the left border, which kills it.
  void ramTheBorder() {
    h.session().setPosition("Player", {-9, 0, 0}, error);
    h.stick(-1, 0);
    for (int i = 0; i < 120 && h.find("Player")->activeSelf(); ++i) step(1);
    h.stick(0, 0);
  }
  Json json() { return Json::parse(summary.json(h.session(), 0)); }

  ld::test::Harness h;
  ld::RunSummary summary;
  std::string error;
};

class SummaryTest : public ::testing::Test, public WatchedRun {};

TEST(Summary, EachWayARunEndsIsToldApart) {
  struct Case {
    const char* name;
    std::function<void(WatchedRun&)> end;
    const char* outcome;
  };
  const Case cases[] = {
      {"the glow runs out",
       [](WatchedRun& t) {
         t.h.set("HUD/GlowBar", "Progress.Charge", "0.05");
         t.finish(nullptr);
       },
       "glow out"},
      {"the player leaves from the pause menu",
       [](WatchedRun& t) {
         ASSERT_TRUE(t.h.click("UI/PauseButton"));
         t.step(1);
         ASSERT_TRUE(t.h.click("UI/PauseMenu/Home"));
         t.finish(nullptr);
       },
       "left"},
      {"the clock reaches zero",
       [](WatchedRun& t) {
         t.h.set("HUD/Clock", "Score.StartTime", "1.5");
         t.finish([&t] { t.tapIfShown("EndUI/HomeButton"); });
       },
       "victory"},
      {"the star hits the border and no revive is taken",
       [](WatchedRun& t) {
         t.ramTheBorder();
         t.finish([&t] {
           t.tapIfShown("UI/ReviveDialog/NoThanks");
           t.tapIfShown("UI/ExitDialog/Leave");
         });
       },
       "hit"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WatchedRun run;
    c.end(run);
    EXPECT_EQ(run.json()["outcome"], c.outcome);
  }
}

TEST_F(SummaryTest, TheClockIsPrintedAsTheShortestTextOfItsFloat) {
  step(7);  // a clock part way into a second, whose float has no short double spelling
  std::string text = summary.json(h.session(), 0);
  size_t at = text.find("\"clock\":");
  ASSERT_NE(at, std::string::npos) << text;
  at += 8;
  std::string clock = text.substr(at, text.find(',', at) - at);
  char shortest[32];
  auto end = std::to_chars(shortest, shortest + sizeof shortest, std::strtof(clock.c_str(), nullptr)).ptr;
  EXPECT_EQ(clock, std::string(shortest, end));
}

TEST_F(SummaryTest, ARevivedStarThatDiesAgainIsAHitWithOneRevive) {
  ramTheBorder();
  for (int i = 0; i < 600 && !shown("UI/RewardConfirm"); ++i) {
    // One tap: a second one with the video already taken goes home.
    if (!ld::ads::Overlay::active()) tapIfShown("UI/ReviveDialog/Watch");
    if (ld::ads::Overlay::kind() == "rewarded" && ld::ads::Overlay::secondsLeft() <= 0)
      ld::ads::Overlay::close();
    step(1);
  }
  ASSERT_TRUE(h.click("UI/RewardConfirm/Continue"));
  step(30);
  EXPECT_EQ(json()["revives"], 1);
  ramTheBorder();
  finish([this] { tapIfShown("UI/ExitDialog/Leave"); });
  Json s = json();
  EXPECT_EQ(s["outcome"], "hit");
  EXPECT_EQ(s["revives"], 1);
}

TEST_F(SummaryTest, ABombOnTheRaisedShieldEndsTheRunAsItsOwnOutcome) {
  // Arm the blue power by placing its pickup on the star, then raise the shield.
  ld::Vec3 at = h.object("Player")->transform().position();
  h.session().setPosition("Pickups/BluePowerUp", at, error);
  h.session().setActive("Pickups/BluePowerUp", true, error);
  step(10);
  ASSERT_TRUE(h.press("power"));
  step(3);
  ASSERT_TRUE(shown("Player/Shield"));
  ld::GameObject* bomb = nullptr;
  for (auto& pool : ProjectilePooler::Instance->pools)
    if (pool.tag == "Cyan") bomb = pool.PooledObjects.front();
  ASSERT_NE(bomb, nullptr);
  at = h.object("Player")->transform().position();
  bomb->transform().setPosition({at.x + 1.1f, at.y, 0});  // in the shield, clear of the star
  bomb->setActive(true);
  finish(nullptr, 600);
  Json s = json();
  EXPECT_EQ(s["outcome"], "bomb on the shield");
  EXPECT_EQ(s["powers"]["BluePowerUp"], 1);
}

TEST_F(SummaryTest, OnlyDeathsWithTheirEffectCountAsDestroyed) {
  // Wait for the first red meteoroid in play.
  ld::GameObject* rock = nullptr;
  for (int i = 0; i < 600 && !rock; ++i) {
    step(1);
    for (auto& pool : ObjectPooler::Instance->pools)
      for (ld::GameObject* o : pool.PooledObjects)
        if (pool.tag == "Red" && o->activeInHierarchy()) rock = o;
  }
  ASSERT_NE(rock, nullptr);
  rock->setActive(false);  // withdrawn, as the leash or the run flow does: no explosion
  step(2);
  EXPECT_EQ(json()["destroyed"]["red"], 0);

  rock = nullptr;
  for (int i = 0; i < 600 && !rock; ++i) {
    step(1);
    for (auto& pool : ObjectPooler::Instance->pools)
      for (ld::GameObject* o : pool.PooledObjects)
        if (pool.tag == "Red" && o->activeInHierarchy()) rock = o;
  }
  ASSERT_NE(rock, nullptr);
  // The star rams it.
  ld::Vec3 p = rock->transform().position();
  h.session().setPosition("Player", p, error);
  step(5);
  EXPECT_FALSE(rock->activeInHierarchy());
  EXPECT_EQ(json()["destroyed"]["red"], 1);
}

}  // namespace
