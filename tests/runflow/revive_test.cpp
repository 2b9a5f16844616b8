// Death and revive against a filled, an unfilled and a failing ad network.
#include "flow_fixture.h"

namespace flowtest {
namespace {

constexpr int kRewardedFrames = 5 * 60 + 2;  // the video's countdown, and the event's frame

TEST_F(FlowTest, FilledNetworkRevivesOnceThenTheNextDeathGoesHome) {
  ASSERT_TRUE(start("fill"));
  // A power is held from the start because the two deaths treat it differently: the revive keeps
  // it, and the way home clears it.
  state().PowerType = "RedPowerUp";
  state().onPower = true;
  star().reviveDialog();
  EXPECT_TRUE(shown("UI/ReviveDialog"));
  EXPECT_TRUE(shown("UI/Blur"));
  EXPECT_TRUE(state().Ispaused);
  EXPECT_TRUE(state().IsPlayerDead);
  EXPECT_EQ(h->rt().timeScale(), 0);

  ui().LoadrewardAd();
  EXPECT_EQ(clicks(), 1);
  EXPECT_EQ(ld::ads::Overlay::kind(), "rewarded");
  EXPECT_TRUE(shown("UI/ReviveDialog")) << "the dialog stays under the video";
  // The reward event swaps the dialog for the confirmation while the video is still open. Closing
  // the video is a separate, later event.
  h->frames(kRewardedFrames);
  EXPECT_TRUE(shown("UI/RewardConfirm"));
  EXPECT_FALSE(shown("UI/ReviveDialog"));
  ld::ads::Overlay::close();
  h->frames(1);
  const auto log = h->logSince();
  // The whole log is compared, so the reward has to come between opening and closing, with no
  // other line among them.
  const std::vector<std::string> events = {"HandleRewardedAdOpening event received",
                                           "HandleRewardedAdRewarded event received for 1 reward",
                                           "HandleRewardedAdClosed event received"};
  EXPECT_EQ(log, events);

  // Meanwhile the star was out of play somewhere and two meteoroids were in the arena.
  h->object("Player")->transform().setPosition({3, -2, 0});
  h->object("Player")->setActive(false);
  // Both meteoroids must be registered as enemies before the revive, or finding them inactive
  // afterwards would not show that it cleared the arena.
  ASSERT_EQ(state().Enemies.size(), 2u);
  ui().confirmReward();
  EXPECT_TRUE(h->object("Player")->activeSelf());
  EXPECT_EQ(h->object("Player")->transform().position(), ld::Vec3(0, 0, 1));
  auto* ripple = h->get<ld::ParticleSystem>("UI/ReviveRipple");
  EXPECT_EQ(ripple->plays, 1);
  EXPECT_EQ(ripple->transform().position(), ld::Vec3(0, 0, 1));
  EXPECT_FALSE(h->object("MeteorA")->activeSelf());
  EXPECT_FALSE(h->object("MeteorB")->activeSelf());
  // clicks() counts only the sounds since its last call, so this is the confirm button's own
  // click.
  EXPECT_EQ(clicks(), 1);
  EXPECT_EQ(h->rt().timeScale(), 1);
  EXPECT_FALSE(state().Ispaused);
  EXPECT_FALSE(state().IsPlayerDead);
  EXPECT_FALSE(shown("UI/RewardConfirm"));
  EXPECT_FALSE(shown("UI/Blur"));
  EXPECT_EQ(state().PowerType, "RedPowerUp") << "a revive keeps the power held at death";
  EXPECT_TRUE(state().onPower);

  // The video was used: the second death goes home through the interstitial.
  h->frames(5);
  // The first video is spent and no other is loaded in this scene, so the same call now skips the
  // dialog.
  star().reviveDialog();
  EXPECT_FALSE(shown("UI/ReviveDialog"));
  EXPECT_EQ(ld::ads::Overlay::kind(), "interstitial");
  EXPECT_EQ(state().PowerType, "");
  EXPECT_FALSE(state().onPower);
  h->frames(1);
  EXPECT_EQ(h->activeScene(), 0);
}

TEST_F(FlowTest, UnfilledNetworkSendsADeadStarStraightHome) {
  ASSERT_TRUE(start("nofill"));
  EXPECT_TRUE(h->logged("HandleRewardedAdFailedToLoad event received with message: No fill"));
  EXPECT_TRUE(h->logged("HandleFailedToReceiveAd event received with message: No fill"));
  star().reviveDialog();
  EXPECT_FALSE(shown("UI/ReviveDialog"));
  EXPECT_FALSE(ld::ads::Overlay::active());
  // With no video the star goes home and asks for the interstitial. That is missing as well, which
  // is what logs this line.
  EXPECT_TRUE(h->logged("failed to load ad"));
  h->frames(1);
  EXPECT_EQ(h->activeScene(), 0);
}

TEST_F(FlowTest, OfflineNetworkFailsBothLoads) {
  ASSERT_TRUE(start("offline"));
  EXPECT_FALSE(ads().CheckIfrewardAdisloaded());
  EXPECT_FALSE(ads().fullscreenView->isLoaded());
  EXPECT_TRUE(h->logged("HandleRewardedAdFailedToLoad event received with message: Network error: offline"));
}

TEST_F(FlowTest, VideoThatFailsToShowFallsBackToTheInterstitialAndKeepsTheDialog) {
  ASSERT_TRUE(start("fill"));
  star().reviveDialog();
  // This makes one show fail, the video's. The interstitial that replaces it opens normally.
  ld::ads::FailNextShow("Video broken");
  ui().LoadrewardAd();
  h->frames(1);
  EXPECT_TRUE(h->logged("HandleRewardedAdFailedToShow event received with message: Video broken"));
  EXPECT_EQ(ld::ads::Overlay::kind(), "interstitial");
  // These frames would carry out a request to go home. The scene staying at 1 shows that none was
  // made.
  h->frames(2);
  EXPECT_EQ(h->activeScene(), 1);
  EXPECT_TRUE(shown("UI/ReviveDialog"));
  EXPECT_TRUE(state().Ispaused);
}

TEST_F(FlowTest, VideoClosedBeforeItsRewardLeavesTheDialogAndAnotherWatchGoesHome) {
  ASSERT_TRUE(start("fill"));
  star().reviveDialog();
  ui().LoadrewardAd();
  // 60 of the 300 frames are watched, so the reward has not been earned. The video can be closed
  // this early, unlike the interstitial.
  h->frames(60);
  ld::ads::Overlay::close();
  h->frames(1);
  EXPECT_FALSE(h->logged("HandleRewardedAdRewarded event received for 1 reward"));
  EXPECT_TRUE(shown("UI/ReviveDialog"));
  EXPECT_FALSE(shown("UI/RewardConfirm"));
  EXPECT_TRUE(state().Ispaused);

  // Showing the video used it up even without a reward, so a second watch finds none and leads
  // home.
  ui().LoadrewardAd();
  EXPECT_FALSE(ld::ads::Overlay::active()) << "no interstitial on this way home";
  h->frames(1);
  EXPECT_EQ(h->activeScene(), 0);
}

TEST_F(FlowTest, SlowNetworkHasNoVideoReadyAtAnEarlyDeath) {
  ld::ads::Reset();  // the slow mode's delay counts frame time, not immediate delivery
  ASSERT_TRUE(start("slow"));
  EXPECT_FALSE(ads().CheckIfrewardAdisloaded());
  // 4 * 60 + 2 = 242 frames, a little over four seconds, outlast the slow mode's delay.
  h->frames(4 * 60 + 2);
  EXPECT_TRUE(ads().CheckIfrewardAdisloaded());
}

// The steps are set 30 frames apart with a delay of one second. After 61 frames the first has
// fired and frozen time, leaving the second about 29 frames short. It waits on scaled time, so it
// resumes only after the revive.
TEST_F(FlowTest, SecondDeathInTheDyingSecondWaitsOutTheDialogThenGoesHome) {
  ASSERT_TRUE(start("fill"));
  star().invoke("reviveDialog", 1);
  h->frames(30);
  star().invoke("reviveDialog", 1);
  h->frames(31);
  ASSERT_TRUE(shown("UI/ReviveDialog"));
  ASSERT_EQ(h->rt().timeScale(), 0);
  h->frames(120);  // frozen: the second step waits
  EXPECT_EQ(h->activeScene(), 1);

  ui().LoadrewardAd();
  // The video's countdown runs although the time scale is 0, so it can finish while the second
  // step waits.
  h->frames(kRewardedFrames);
  ld::ads::Overlay::close();
  h->frames(1);
  ui().confirmReward();
  // 40 frames cover the 29 or so that the second step still had to wait.
  h->frames(40);
  EXPECT_EQ(h->activeScene(), 0) << "the second step found no video left";
}

}  // namespace
}  // namespace flowtest
