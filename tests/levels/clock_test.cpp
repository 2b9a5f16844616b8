// The clock: the twelve levels, the stored scores, pausing, the back key and victory.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>

#include "clock_fixture.h"
#include "core/PlayerController.h"
#include "platform/runtime.h"

namespace {

using clockfx::Build;

// One level as the clock should leave things once it shows `startsAt`: the queue it builds and the
// values in force afterwards, whether this level set them or an earlier one did.
struct LevelRow {
  int startsAt;
  float delay;
  std::array<int, 6> counts;  // red, blue, yellow, cyan, orange, purple
  // A pointer to member, so the colour is read from the running clock and not repeated here.
  ld::Color Score::*colour;
  bool starsOn;     // shooting stars switched on by now
  float starDelay;  // delay in force after the level
  float powerMax;   // aplyMaxPowerUpCharge in force after the level
  float glowMax;    // aplyMaxCharge in force after the level
};

// Applied in order, so blank cells show as the value an earlier level left.
const LevelRow kLevels[] = {
    {499, 1.4f, {20, 0, 0, 0, 0, 0}, &Score::red, false, 5, 7, 20},
    {460, 1.5f, {15, 5, 0, 0, 0, 0}, &Score::blue, false, 5, 7, 20},
    {420, 1.5f, {10, 10, 0, 0, 0, 0}, &Score::blue, true, 5, 7, 20},
    {380, 1.4f, {4, 10, 6, 0, 0, 0}, &Score::yellow, true, 5, 7, 19},
    {340, 1.2f, {6, 8, 6, 0, 0, 0}, &Score::yellow, true, 5, 7, 18},
    {300, 1.1f, {5, 5, 5, 5, 0, 0}, &Score::cyan, true, 4, 7, 17},
    {260, 1.0f, {3, 7, 5, 5, 0, 0}, &Score::cyan, true, 3, 6, 16},
    {220, 0.9f, {5, 5, 2, 3, 5, 0}, &Score::orange, true, 3, 6, 16},
    {180, 0.8f, {5, 5, 3, 2, 5, 0}, &Score::orange, true, 4, 7, 15},
    {140, 0.5f, {5, 15, 0, 0, 0, 0}, &Score::blue, true, 4, 7, 15},
    {100, 0.4f, {3, 5, 2, 3, 3, 4}, &Score::purple, true, 3, 6, 14},
    {60, 0.3f, {3, 5, 5, 3, 0, 4}, &Score::purple, true, 3, 5, 12},
};

Score& Clock(Harness& h) { return *h.get<Score>("Clock"); }
Helper& State(Harness& h) { return *h.get<Helper>("Helper"); }

// Puts the clock just inside `seconds` so the next frame shows that whole number.
void ShowNext(Harness& h, int seconds) {
  // One frame takes about 0.017 s off and the clock drops the fraction: 460.5 becomes about 460.48
  // and shows 460. The half second keeps the result clear of rounding on either side.
  Clock(h).StartTime = seconds + 0.5f;
  h.frames(1);
}

// All rows run on one scene in falling order, because later rows expect values that earlier levels
// left behind. Running a row alone would fail.
TEST(LevelSchedule, EachLevelRefillsTheQueueAndSetsItsValues) {
  Harness h;
  ASSERT_TRUE(h.loadFixture(Build()));
  h.frames(1);
  auto& spawner = *h.get<SpawnerManager>("Spawner");
  auto& stars = *h.get<ShootingStarSpawner>("Stars");
  auto& pools = *h.get<ObjectPooler>("Pools");
  for (const LevelRow& row : kLevels) {
    SCOPED_TRACE("level starting at " + std::to_string(row.startsAt));
    ShowNext(h, row.startsAt);
    // Rebuilds the queue from the counts, colour by colour. For 460 that is red copies 0 to 14,
    // then blue 0 to 4. Pointers are compared, so the right copies in the right order are
    // required, not just the right colours.
    std::vector<ld::GameObject*> expected;
    for (int c = 0; c < 6; ++c)
      for (int i = 0; i < row.counts[c]; ++i) expected.push_back(pools.SendEnemy(clockfx::kPoolTags[c], i));
    EXPECT_EQ(spawner.ToSpawnEnemies, expected);
    EXPECT_EQ(spawner.ToSpawnEnemies.size(), 20u);
    EXPECT_FLOAT_EQ(spawner.Delaytime, row.delay);
    EXPECT_EQ(Clock(h).ScoreDisplay->color, Clock(h).*row.colour);
    EXPECT_EQ(Clock(h).ScoreDisplay->text, std::to_string(row.startsAt));
    EXPECT_EQ(stars.canSpawn, row.starsOn);
    EXPECT_FLOAT_EQ(stars.dealysecStarspawn, row.starDelay);
    EXPECT_FLOAT_EQ(Clock(h).aplyMaxPowerUpCharge, row.powerMax);
    EXPECT_FLOAT_EQ(Clock(h).aplyMaxCharge, row.glowMax);
  }
}

TEST(LevelSchedule, LevelOneAppliesOnTheFirstFrameAndLevelTwoAt460) {
  Harness h;
  ASSERT_TRUE(h.loadFixture(Build()));
  auto& spawner = *h.get<SpawnerManager>("Spawner");
  h.frames(1);
  EXPECT_EQ(Clock(h).timelost, 499);
  // The first frame already takes the clock from 500 to 499, which is why the first level starts
  // at 499.
  ASSERT_EQ(spawner.ToSpawnEnemies.size(), 20u);
  // Between the level starts the queue is left alone; only the clock value 460 brings level 2.
  Clock(h).StartTime = 461.02f;
  h.frames(1);
  // One frame leaves about 461.003, still 461, so the last entry is red copy 19 from level one's
  // twenty reds.
  EXPECT_EQ(spawner.ToSpawnEnemies.back(), h.get<ObjectPooler>("Pools")->SendEnemy("Red", 19));
  // Two more frames bring the clock to about 460.97, which shows as 460 and starts level two with
  // 15 reds and 5 blues.
  h.frames(2);
  EXPECT_EQ(Clock(h).timelost, 460);
  EXPECT_EQ(spawner.ToSpawnEnemies.back(), h.get<ObjectPooler>("Pools")->SendEnemy("Blue", 4));
}

TEST(Clock, StoredScores) {
  // A marker outside any score used here, so that a stored 0 or a negative best stays a real case.
  constexpr int kNone = INT_MIN;
  struct Case {
    const char* name;
    int storedBest;  // kNone: nothing stored
    int runTo;       // the clock value the run reaches
    int wantScore, wantBest;
  };
  // A lower score is the better one, as the clock counts down. A run left at 450 therefore keeps a
  // best of 300, while 250 replaces it. A stored best outside 0 to 500 is ignored, so 450 then
  // becomes the best.
  const Case cases[] = {
      {"first run stores 499 as best", kNone, 499, 499, 499},
      {"a run left at 450 after a best of 300", 300, 450, 450, 300},
      {"a better run lowers the best", 300, 250, 250, 250},
      {"a completed run", 120, 0, 0, 0},
      {"a stored best below 0 counts as none", -40, 450, 450, 450},
      {"a stored best past 500 counts as none", 9999, 450, 450, 450},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new harness for each case, so no score carries over from the row before.
    Harness h;
    if (c.storedBest != kNone) h.setting("HighScore", c.storedBest);
    ASSERT_TRUE(h.loadFixture(Build()));
    h.frames(1);
    if (c.runTo == 0) {
      // Just under a second left shows as 0, which is a completed run.
      Clock(h).StartTime = 0.9f;
      h.frames(1);
    } else if (c.runTo != 499) {
      ShowNext(h, c.runTo);
    }
    // The fallback of -1 can't be mistaken for a score, so a missing value fails the check.
    EXPECT_EQ(h.settings().getInt("Score", -1), c.wantScore);
    EXPECT_EQ(h.settings().getInt("HighScore", -1), c.wantBest);
  }
}

TEST(Clock, BackKeyOnTheFirstFrameDoesNotStoreACompletedRun) {
  Harness h;
  h.setting("HighScore", 300);
  ASSERT_TRUE(h.loadFixture(Build()));
  // Pressed before any frame has run, so the clock has not yet counted down. The stored score must
  // be the full 500, since 0 would read as a finished run and would also replace the best of 300.
  h.back();
  h.frames(3);
  EXPECT_EQ(h.settings().getInt("Score", -1), 500);
  EXPECT_EQ(h.settings().getInt("HighScore", -1), 300);
}

TEST(Clock, BackKeyOpensTheExitDialogAndStopsTheClock) {
  Harness h;
  ASSERT_TRUE(h.loadFixture(Build()));
  h.frames(30);
  // Set by hand so that the false expected below can only come from the back key.
  State(h).IsPlayerDead = true;
  // Taken before the key press, to show that not even the frame that opens the dialog costs time.
  const float left = Clock(h).StartTime;
  h.back();
  h.frames(1);
  EXPECT_TRUE(h.object("ExitDialog")->activeSelf());
  EXPECT_TRUE(h.object("Blur")->activeSelf());
  EXPECT_FLOAT_EQ(h.rt().timeScale(), 0);
  EXPECT_TRUE(State(h).Ispaused);
  EXPECT_FALSE(State(h).IsPlayerDead);
  EXPECT_FLOAT_EQ(Clock(h).StartTime, left);
}

TEST(Clock, WhilePausedNothingMovesButTheScoreIsStillStored) {
  Harness h;
  ASSERT_TRUE(h.loadFixture(Build()));
  h.frames(1);
  ShowNext(h, 461);
  State(h).Ispaused = true;
  // A made-up score: seeing 461 again afterwards proves that storing goes on during the pause.
  h.settings().setInt("Score", 7);
  Clock(h).StartTime = 460.5f;  // would be level 2 if the clock ran
  h.frames(120);
  EXPECT_EQ(Clock(h).timelost, 461);
  EXPECT_EQ(Clock(h).ScoreDisplay->text, "461");
  // Level one's delay; level two would have set 1.5.
  EXPECT_FLOAT_EQ(h.get<SpawnerManager>("Spawner")->Delaytime, 1.4f);
  EXPECT_EQ(h.settings().getInt("Score", -1), 461);
}

TEST(Clock, CheerTextGoesWhenTheClockFirstShows495) {
  Harness h;
  ASSERT_TRUE(h.loadFixture(Build()));
  h.frames(1);
  // The value just before the limit, to show that the text doesn't go too early.
  ShowNext(h, 496);
  EXPECT_TRUE(h.object("Cheer")->activeSelf());
  ShowNext(h, 495);
  EXPECT_FALSE(h.object("Cheer")->activeSelf());
}

TEST(Clock, FirstFrameStartsTheClockAnimation) {
  Harness h;
  ASSERT_TRUE(h.loadFixture(Build()));
  h.frames(1);
  auto* anim = h.get<ld::Animator>("Clock");
  EXPECT_EQ(anim->triggerCount("onstart"), 1);
  EXPECT_TRUE(anim->getBool("startanim"));
}

// Victory must clear the field, hide the star, open the end panels and stop the clock, all without
// freezing time.
TEST(Clock, VictoryEndsTheRun) {
  Harness h;
  ASSERT_TRUE(h.loadFixture(Build()));
  h.frames(1);
  // Three meteoroids of the level-one queue are in play.
  auto& spawner = *h.get<SpawnerManager>("Spawner");
  for (int i = 0; i < 3; ++i) spawner.ToSpawnEnemies[i]->setActive(true);
  // Copies the pointers, because victory empties the queue and the three could not be reached
  // through it afterwards.
  std::vector<ld::GameObject*> inPlay(spawner.ToSpawnEnemies.begin(), spawner.ToSpawnEnemies.begin() + 3);
  // The ripple is expected where the player last was. The fixture has no player controller, so the
  // shared position is set by hand.
  PlayerController::position = {2, -3};
  // One frame takes this to about 0.99, which shows as 0 and ends the run; the other frames give
  // the effects time to appear.
  Clock(h).StartTime = 1.01f;
  h.frames(3);

  EXPECT_EQ(Clock(h).timelost, 0);
  EXPECT_TRUE(spawner.ToSpawnEnemies.empty());
  for (ld::GameObject* m : inPlay) EXPECT_FALSE(m->activeSelf());
  EXPECT_FALSE(h.object("Star")->activeSelf());
  EXPECT_TRUE(State(h).Ispaused);
  EXPECT_TRUE(State(h).IsPlayerDead);
  for (const char* panel : {"GameOver", "Blur", "ExitButton"})
    EXPECT_TRUE(h.object(panel)->activeSelf()) << panel;
  auto* ripple = h.get<ld::ParticleSystem>("Ripple");
  // Exactly one play over three frames shows that victory is handled once and not on every frame
  // at 0.
  EXPECT_EQ(ripple->plays, 1);
  EXPECT_EQ(h.object("Ripple")->transform().position().xy(), ld::Vec2(2, -3));
  auto sounds = h.sounds();
  EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "Victory"), 1);
  EXPECT_NE(std::find(h.audio().paused.begin(), h.audio().paused.end(), "ingamemusic"),
            h.audio().paused.end());
  EXPECT_FLOAT_EQ(h.rt().timeScale(), 1);  // victory does not freeze the game

  // The clock has stopped, so nothing is applied again and the spawner stays empty.
  h.frames(120);
  EXPECT_TRUE(spawner.ToSpawnEnemies.empty());
  // The score of 0 that marks a completed run is still stored two seconds later.
  EXPECT_EQ(h.settings().getInt("Score", -1), 0);
}

}  // namespace
