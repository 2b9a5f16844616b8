// The ad manager's one-per-scene rule, its event log texts, and the event queue under load.
#include <atomic>
#include <thread>

#include "flow_fixture.h"

namespace flowtest {
namespace {

// The scene is built here rather than by start(), which would clear the log, so the load answers
// are still there to count. Each manager that initialises loads two ads, and each ad logs one
// line: two managers at work would give a count of 2 and four lines.
TEST_F(FlowTest, SecondManagerInTheSceneRemovesItselfWithoutInitialising) {
  auto build = [](ld::Scene& s) {
    s.createObject("First").addComponent<AdManager>();
    s.createObject("Second").addComponent<AdManager>();
  };
  ASSERT_TRUE(h->loadFixture(build));
  h->frames(2);
  EXPECT_EQ(ld::ads::InitializeCount(), 1);
  EXPECT_EQ(ld::ads::InitializedAppId(), ld::build::AD_APP_ID);
  auto* first = h->object("First")->getComponent<AdManager>();
  EXPECT_EQ(AdManager::instace, first);
  EXPECT_EQ(h->object("Second")->getComponent<AdManager>(), nullptr) << "removed from its object";
  EXPECT_EQ(h->log().size(), 2u) << "only the first manager's two ads answered";
}

TEST_F(FlowTest, EachScenesManagerTakesOverFromTheLastOne) {
  ASSERT_TRUE(start());
  AdManager* before = AdManager::instace;
  ui().GetToHome();
  h->frames(1);
  // Going home must clear the static pointer, or the menu would be left with the address of a
  // destroyed manager.
  EXPECT_EQ(AdManager::instace, nullptr) << "the empty menu fixture has none";
  // The play scene again: its new manager publishes itself and initialises once more.
  h->rt().loadScene(1);
  h->frames(1);
  EXPECT_NE(AdManager::instace, nullptr);
  (void)before;
  // The count runs across scenes, one from start() and one from the reload, which shows a new
  // manager initialised. A non-null pointer alone would not show that.
  EXPECT_EQ(ld::ads::InitializeCount(), 2);
}

// The handlers are called directly, without the network. start() has emptied the log, so each
// comparison sees the lines of one call, and an extra line fails as surely as a wrong one.
TEST_F(FlowTest, EventsReachTheirHandlersWithTheirLogTexts) {
  ASSERT_TRUE(start("fill"));
  // The fraction checks the number format: 2.5 is logged in full, while a whole amount appears as
  // "1" in the revive tests.
  ld::ads::Reward reward{2.5, "Revive"};
  struct Case {
    std::function<void(AdManager&)> raise;
    const char* line;
  } cases[] = {
      {[](AdManager& m) { m.HandleRewardedAdLoaded(); }, "HandleRewardedAdLoaded event received"},
      {[](AdManager& m) { m.HandleRewardedAdFailedToLoad("boom"); },
       "HandleRewardedAdFailedToLoad event received with message: boom"},
      {[](AdManager& m) { m.HandleRewardedAdOpening(); }, "HandleRewardedAdOpening event received"},
      {[](AdManager& m) { m.HandleRewardedAdClosed(); }, "HandleRewardedAdClosed event received"},
      {[&](AdManager& m) { m.HandleUserEarnedReward(reward); },
       "HandleRewardedAdRewarded event received for 2.5 Revive"},
      {[](AdManager& m) { m.HandleOnAdLoaded(); }, "HandleAdLoaded event received"},
      {[](AdManager& m) { m.HandleOnAdFailedToLoad("none"); },
       "HandleFailedToReceiveAd event received with message: none"},
      {[](AdManager& m) { m.HandleOnAdOpened(); }, "HandleAdOpened event received"},
      {[](AdManager& m) { m.HandleOnAdClosed(); }, "HandleAdClosed event received"},
      {[](AdManager& m) { m.HandleOnAdLeavingApplication(); }, "HandleAdLeavingApplication event received"},
  };
  for (auto& c : cases) {
    c.raise(ads());
    EXPECT_EQ(h->logSince(), std::vector<std::string>{c.line});
  }
}

TEST_F(FlowTest, NetworkEventsArriveOnTheGameThreadInOrder) {
  ASSERT_TRUE(start("fill"));
  // start() has already read these lines through logSince(), but logged() still finds them because
  // it searches the whole log.
  EXPECT_TRUE(h->logged("HandleRewardedAdLoaded event received"));
  EXPECT_TRUE(h->logged("HandleAdLoaded event received"));
  ads().ShowinterstitialAd();
  // The overlay opens at once, but its event is queued and reaches the handler in the next frame.
  h->frames(1);
  EXPECT_EQ(h->logSince(), std::vector<std::string>{"HandleAdOpened event received"});
  ld::ads::Overlay::close();
  EXPECT_TRUE(ld::ads::Overlay::active()) << "no close button before the countdown ends";
  h->frames(3 * 60);
  EXPECT_TRUE(ld::ads::Overlay::closeAvailable());
  ld::ads::Overlay::close();
  h->frames(1);
  EXPECT_EQ(h->logSince(), std::vector<std::string>{"HandleAdClosed event received"});
  EXPECT_FALSE(ads().fullscreenView->isLoaded()) << "a shown ad is not reloaded in the scene";
}

TEST_F(FlowTest, RealNetworkThreadDeliversAfterItsDelay) {
  // This also undoes the immediate delivery set by SetUp(), so start()'s two frames end before the
  // video has loaded. The 40 frames after that cover the delay.
  ld::ads::Reset();  // delays counted in frame time, raised on the network's thread
  ASSERT_TRUE(start("fill"));
  EXPECT_FALSE(ads().CheckIfrewardAdisloaded());
  h->frames(40);
  EXPECT_TRUE(ads().CheckIfrewardAdisloaded());
  EXPECT_TRUE(ads().fullscreenView->isLoaded());
}

TEST_F(FlowTest, EventsPostedFromManyThreadsAreNeitherLostNorReordered) {
  ASSERT_TRUE(start());
  constexpr int kSources = 4, kEach = 3000;
  std::vector<std::vector<int>> seen(kSources);  // touched on the game thread only
  std::atomic<bool> go{false};
  std::vector<std::thread> sources;
  ld::Runtime& rt = h->rt();
  for (int s = 0; s < kSources; ++s)
    sources.emplace_back([&, s] {
      while (!go.load()) std::this_thread::yield();
      // s and i are copied because the task runs after the loop has moved on. Each source fills
      // its own vector, so order is checked within a source and not between sources.
      for (int i = 0; i < kEach; ++i) rt.postToGameThread([&seen, s, i] { seen[s].push_back(i); });
    });
  go = true;
  for (int f = 0; f < 50; ++f) h->frames(1);  // drained while the sources still post
  // After the join nothing more can be posted, so one last frame drains what is left.
  for (auto& t : sources) t.join();
  h->frames(1);
  for (int s = 0; s < kSources; ++s) {
    // The size is asserted first, which keeps the indexing below in range.
    ASSERT_EQ(seen[s].size(), static_cast<size_t>(kEach)) << "source " << s;
    for (int i = 0; i < kEach; ++i) ASSERT_EQ(seen[s][i], i) << "source " << s;
  }
}

}  // namespace
}  // namespace flowtest
