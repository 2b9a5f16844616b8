// The glow meter: drain, bar, brightness, the low-energy warning and the end of the run.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "glow_fixture.h"

namespace {

// Waits are written as int(seconds / kFrame), which cuts off fractions, so a wait can be a frame
// short. The checks keep at least a tenth of a second away from each limit.
constexpr float kFrame = 1.0f / 60.0f;

TEST(Glow, FirstFrameFillsTheGlowAndTakesTheStarsColour) {
  glow::Fixture f([](ld::Scene& s) {
    auto* p = s.find("Bar")->getComponent<Progress>();
    // These values are the opposite of what the first frame should leave, so the checks prove that
    // it writes them.
    p->Charge = 5;
    p->PowerUpEnd = false;
    p->loop = false;
    s.find("LowEnergy")->getComponent<ld::Image>()->setEnabled(false);
  });
  EXPECT_EQ(Progress::instance, f.p);
  // A physics step drains 0.02, and the first frame may or may not contain one, hence a tolerance
  // just above that.
  EXPECT_NEAR(f.p->Charge, 20, 0.021f) << "filled on the first frame (then at most one step)";
  EXPECT_TRUE(f.p->PowerUpEnd);
  EXPECT_EQ(f.p->color.r, glow::kStarMaterial.r);
  EXPECT_EQ(f.p->helper, f.helper);
  EXPECT_TRUE(f.h.get<ld::Image>("LowEnergy")->enabled());
  EXPECT_EQ(f.p->uiImage, f.h.get<ld::Image>("Bar"));
}

// The glow drains one unit per second: after 15.9 s about 4.1 is left and there is no warning,
// after 16.1 s about 3.9 and the warning is up.
TEST(Glow, FullGlowWithoutRefillsWarnsAfterSixteenAndEndsAfterTwentySeconds) {
  glow::Fixture f;
  f.h.frames(int(15.9f / kFrame));
  EXPECT_FALSE(f.warning());
  EXPECT_TRUE(f.h.sounds().empty());
  f.h.frames(int(0.2f / kFrame));
  EXPECT_TRUE(f.warning());
  EXPECT_EQ(f.h.sounds(), (std::vector<std::string>{"lowenergy"}));

  f.h.frames(int(3.7f / kFrame));  // 19.8 s
  EXPECT_TRUE(f.h.object("Player")->activeSelf());
  EXPECT_EQ(f.h.requestedScene(), -1);
  f.h.frames(int(0.3f / kFrame));  // 20.1 s
  EXPECT_EQ(f.h.activeScene(), 0) << "out of glow: straight to the menu";
}

TEST(Glow, RunningOutStopsTheRunAtOnce) {
  glow::Fixture f;
  // Less than one step's drain of 0.02, so a single call runs out and has to stop at 0 instead of
  // going to -0.01.
  f.p->Charge = 0.01f;
  // The warning is raised first to show that the end of the run takes it down.
  f.p->lowAnim->lowPower(true);
  f.p->StartChargeProgressBar();
  EXPECT_EQ(f.p->Charge, 0);
  EXPECT_EQ(f.barScale(), (ld::Vec3{0, 0, 0}));
  EXPECT_TRUE(f.helper->IsPlayerDead);
  EXPECT_FALSE(f.h.object("Player")->activeSelf());
  EXPECT_FALSE(f.warning());
  // No frame follows the call, so the scene change is checked as a request rather than as the
  // active scene.
  EXPECT_EQ(f.h.requestedScene(), 0);
}

TEST(Glow, BarAndBrightnessFollowTheGlowButNeverFadeBelowFortyPercent) {
  struct Row {
    float charge;
    bool slow;
    float after;
    float alpha;
  };
  // One step takes 0.02, or 0.04 in slow motion. Brightness is the remaining share of 20 but at
  // least 0.4: 9.98 / 20 gives 0.499, while 4.98 / 20 would give 0.249 and is raised to 0.4. The
  // bar's width has no such floor.
  const Row rows[] = {
      {20, false, 19.98f, 0.999f}, {10, false, 9.98f, 0.499f},
      {10, true, 9.96f, 0.498f},    // slow motion drains twice as fast
      {5, false, 4.98f, 0.4f},      // the floor
      {0.03f, false, 0.01f, 0.4f},  // a tiny glow still shows a thin bar
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.charge);
    glow::Fixture f;
    f.helper->IsSlowMode = r.slow;
    f.p->Charge = r.charge;
    f.p->StartChargeProgressBar();
    EXPECT_NEAR(f.p->Charge, r.after, 1e-4);
    EXPECT_NEAR(f.barScale().x, r.after / 20, 1e-4);
    EXPECT_EQ(f.barScale().y, 1);
    const ld::Color look = f.h.get<ld::SpriteRenderer>("Player")->materialColor;
    EXPECT_NEAR(look.a, r.alpha, 1e-3);
    EXPECT_EQ(look.g, glow::kStarMaterial.g) << "only the brightness changes";
  }
}

// The warning goes on below 4 and off above 4. A step of 0.5 takes 4.5 to exactly 4, where either
// state is kept; 4.0 drops to 3.5 and switches it on, 5.0 drops to 4.5 and switches it off.
TEST(Glow, ExactlyFourLeavesTheWarningAsItWas) {
  struct Row {
    float charge;
    bool before;
    bool after;
  };
  // Half-second steps keep the arithmetic exact.
  const Row rows[] = {{4.5f, true, true}, {4.5f, false, false}, {4.0f, false, true}, {5.0f, true, false}};
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << r.charge << " from " << r.before);
    glow::Fixture f;
    f.h.rt().setFixedDeltaTime(0.5f);
    f.p->lowAnim->lowPower(r.before);
    f.p->Charge = r.charge;
    f.p->StartChargeProgressBar();
    EXPECT_EQ(f.warning(), r.after);
  }
}

TEST(Glow, LowEnergySoundRepeatsEveryFourTenthsWhileLow) {
  glow::Fixture f;
  f.p->Charge = 3.9f;
  f.p->MaxCharge = 20;
  f.h.soundsSince();
  std::vector<float> at;
  for (int i = 0; i < int(1.5f / kFrame); ++i) {
    f.h.frames(1);
    for (const auto& s : f.h.soundsSince())
      if (s == "lowenergy") at.push_back(f.h.rt().time());
  }
  // The sound comes at about 0, 0.4, 0.8 and 1.2 s; a fifth would fall after the 1.5 s watched.
  ASSERT_EQ(at.size(), 4u);
  for (std::size_t i = 1; i < at.size(); ++i) {
    EXPECT_GE(at[i] - at[i - 1], 0.4f - 1e-4f);
    // The repeat can only be noticed on a frame or a physics step, so a gap may run over by one of
    // each.
    EXPECT_LE(at[i] - at[i - 1], 0.4f + kFrame + 0.02f + 1e-4f);
  }
  // One second of drain leaves about 9, still well above 4, so silence is expected throughout.
  f.p->Charge = 10;
  f.h.frames(60);
  EXPECT_TRUE(f.h.soundsSince().empty()) << "above 4 the warning stops";
  EXPECT_FALSE(f.warning());
}

TEST(Glow, DuringAPowerPeriodTheGlowNeitherDrainsNorWarns) {
  glow::Fixture f;
  f.p->PowerUpEnd = false;
  // A glow of 3 would normally warn, so the power period has to suppress the warning as well as
  // the drain.
  f.p->Charge = 3;
  f.h.frames(30);
  EXPECT_EQ(f.p->Charge, 3);
  EXPECT_FALSE(f.warning());
  EXPECT_LT(f.p->PowerUPCharge, 7) << "the power timer ran instead";
}

TEST(Glow, AGlowAboveTheMaximumIsLeftAlone) {
  glow::Fixture f;
  // Above the maximum of 20 the call changes nothing: no drain, no new bar scale and no end of the
  // run.
  f.p->Charge = 25;
  const ld::Vec3 scale = f.barScale();
  f.p->StartChargeProgressBar();
  EXPECT_EQ(f.p->Charge, 25);
  EXPECT_EQ(f.barScale(), scale);
  EXPECT_TRUE(f.h.object("Player")->activeSelf());
}

}  // namespace
