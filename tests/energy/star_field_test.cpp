// The menu's decorative star field: one drop every two seconds, three seconds of life each.
#include <gtest/gtest.h>

#include <string>

#include "energy/dummystar.h"
#include "energy/startStarSpawner.h"
#include "harness.h"
#include "platform/render.h"
#include "platform/scene.h"

namespace {

/// A menu fixture with `count` decorative stars in the list.
bool BuildField(Harness& h, int count) {
  // The lambda only describes the scene, and the harness runs it during the load. `count` is
  // captured by value, so the builder doesn't depend on this function's parameter.
  return h.loadFixture(
      [count](ld::Scene& s) {
        auto& field = s.createObject("Field").addComponent<startStarSpawner>();
        for (int i = 0; i < count; ++i) {
          auto& star = s.createObject("Star" + std::to_string(i));
          star.addComponent<ld::TrailRenderer>();
          star.addComponent<dummystar>();
          // Each star starts hidden, so any star seen active later was dropped by the field.
          star.setActive(false);
          field.stars.push_back(&star);
        }
      },
      0);
}

TEST(StarField, AtMostTwoStarsAtATimeEachLivingThreeSeconds) {
  Harness h;
  ASSERT_TRUE(BuildField(h, 6));
  int most = 0;
  // Counts the frames each star has been active in its current life; 0 means it is not falling.
  int lifeFrames[6] = {};
  std::vector<int> lives;
  for (int frame = 0; frame < 20 * 60; ++frame) {
    h.frames(1);
    int active = 0;
    for (int i = 0; i < 6; ++i) {
      ld::GameObject* star = h.object("Star" + std::to_string(i));
      if (star->activeSelf()) {
        ++active;
        // The post-increment makes this true only on the first active frame, the one moment the
        // star is still at its drop height.
        if (lifeFrames[i]++ == 0) {
          EXPECT_EQ(star->transform().position().y, 9);
          const float x = star->transform().position().x;
          EXPECT_TRUE(x >= -9 && x <= 8) << x;
        }
      } else if (lifeFrames[i] > 0) {
        // A life is recorded only once it ends, so stars still falling when the loop stops don't
        // count as short lives.
        lives.push_back(lifeFrames[i]);
        lifeFrames[i] = 0;
      }
    }
    most = std::max(most, active);
  }
  // A star dropped at 2 s lives until 5 s and overlaps the one from 4 s; the next comes at 6 s, so
  // a third never joins them.
  EXPECT_EQ(most, 2);
  // Even if the first drop comes only after 2 s, those at 2, 4 and so on to 16 s are over by 19 s,
  // which makes eight.
  ASSERT_GE(lives.size(), 8u);
  for (int frames : lives) EXPECT_NEAR(frames, 180, 1) << "three seconds of life";
  EXPECT_GT(h.get<ld::TrailRenderer>("Star0")->clears, 0) << "trail cleared on the way out";
}

TEST(StarField, OnlyTheFirstFiveAreUsedAndFewerAreReportedNotFatal) {
  Harness h;
  ASSERT_TRUE(BuildField(h, 6));
  h.frames(30 * 60);
  // Thirty seconds is time for about fifteen drops, so a sixth star in the rotation would have had
  // its turn and a running `time`.
  EXPECT_EQ(h.get<dummystar>("Star5")->time, 0);
  EXPECT_FALSE(h.object("Star5")->activeSelf());

  Harness few;
  ASSERT_TRUE(BuildField(few, 2));
  few.frames(10 * 60);
  EXPECT_TRUE(few.logged("startStarSpawner: five stars expected, 2 given"));
  EXPECT_GT(few.get<ld::TrailRenderer>("Star1")->clears, 0) << "the stars there are still drop";
}

}  // namespace
