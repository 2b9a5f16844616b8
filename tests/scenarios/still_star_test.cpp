// The star held still in the real play scene with no refills: the first red meteoroids enter,
// close in and fire, and the run ends one of two ways, each shown on its own:
//  - hit: the plain star is shot before its glow is gone; the revive dialog follows a second later;
//  - glow: the star made untouchable (its collider a trigger and Helper.isghostmode, as the purple
//    power does; that also keeps charge points from refilling it) lives until the glow of 20 is
//    spent, and the run goes straight to the menu with no revive dialog.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "core/Helper.h"
#include "energy/Progress.h"
#include "harness.h"
#include "meteoroids/ObjectPooler.h"
#include "meteoroids/ProjectilePooler.h"
#include "platform/ads.h"
#include "platform/physics.h"

namespace {

bool Contains(const std::vector<std::string>& v, const char* s) {
  return std::find(v.begin(), v.end(), s) != v.end();
}

struct Watch {
  float closestRed = 1e9f;      // nearest any red meteoroid came to the star
  bool redProjectile = false;   // a red shot was in flight
  long long endFrame = -1;      // the frame on which the star went out
  bool leftForMenu = false;     // the play scene was replaced within that frame
  long long firstWarning = -1;  // the frame of the first "lowenergy"
};

class StillStar : public ::testing::Test {
 protected:
  void SetUp() override {
    ld::ads::Reset();
    ld::ads::SetImmediateDelivery(true);
    h.setting("firsttime", 0);
    ASSERT_TRUE(h.loadScene("play"));
  }
  void TearDown() override { ld::ads::Reset(); }

  /// Runs with the stick at rest until the star goes out (at most 25 s), watching the reds.
  Watch runUntilTheStarGoesOut(bool untouchable) {
    Watch w;
    ld::GameObject* star = h.object("Player");
    auto* collider = star->getComponent<ld::CircleCollider2D>();
    const ld::Vec3 home = star->transform().position();
    for (long long frame = 1; frame <= 25 * 60; ++frame) {
      if (untouchable) {
        if (Helper::instance) Helper::instance->isghostmode = true;
        collider->setTrigger(true);
      }
      h.frames(1);
      if (h.activeScene() != 1) {  // the scene and all its objects are gone
        w.endFrame = frame;
        w.leftForMenu = true;
        break;
      }
      if (w.firstWarning < 0 && Contains(h.soundsSince(), "lowenergy")) w.firstWarning = frame;
      for (const ld::GameObject* m : ObjectPooler::Instance->pools[0].PooledObjects) {
        if (!m->activeSelf()) continue;
        ld::Vec3 d = m->transform().position() - home;
        w.closestRed = std::min(w.closestRed, std::sqrt(d.x * d.x + d.y * d.y));
      }
      for (const ld::GameObject* p : ProjectilePooler::Instance->pools[0].PooledObjects)
        if (p->activeSelf()) w.redProjectile = true;
      if (!star->activeSelf()) {
        w.endFrame = frame;
        break;
      }
    }
    return w;
  }

  Harness h;
};

TEST_F(StillStar, RedsCloseInAndFireUntilAHitEndsTheRunWithTheReviveDialog) {
  ASSERT_EQ(ObjectPooler::Instance->pools[0].tag, "Red");
  ASSERT_EQ(ProjectilePooler::Instance->pools[0].tag, "Red");
  Watch w = runUntilTheStarGoesOut(false);

  EXPECT_LT(w.closestRed, 5.f) << "the reds never closed in";
  EXPECT_TRUE(w.redProjectile);
  EXPECT_TRUE(Contains(h.sounds(), "shoot"));
  ASSERT_GT(w.endFrame, 0) << "the star was never hit";
  ASSERT_FALSE(w.leftForMenu);
  EXPECT_LT(w.endFrame, 20 * 60) << "a hit comes before the glow is spent";
  EXPECT_TRUE(Helper::instance->IsPlayerDead);
  EXPECT_TRUE(Contains(h.sounds(), "playerDestroy"));
  EXPECT_GT(Progress::instance->Charge, 0);
  EXPECT_EQ(h.requestedScene(), -1) << "a hit offers a revive first";

  h.frames(62);
  EXPECT_TRUE(h.object("UI/ReviveDialog")->activeSelf());
  EXPECT_TRUE(h.paused());
}

TEST_F(StillStar, AnUntouchableStarRunsOutOfGlowAfterTwentySecondsAndGoesHome) {
  Watch w = runUntilTheStarGoesOut(true);

  EXPECT_LT(w.closestRed, 5.f) << "the reds never closed in";
  EXPECT_TRUE(w.redProjectile);
  EXPECT_TRUE(Contains(h.sounds(), "shoot"));
  ASSERT_GT(w.endFrame, 0) << "the glow never ran out";
  // 20 s of glow drained in 0.02 s physics steps: out within a step or two of frame 1200.
  EXPECT_NEAR(w.endFrame, 20 * 60, 2);
  EXPECT_NEAR(w.firstWarning, 16 * 60, 2) << "the warning starts below 4";
  // The menu replaces the run within the frame the glow ran out: no revive dialog, no
  // destruction sound, and the score is the clock at that moment.
  EXPECT_TRUE(w.leftForMenu);
  EXPECT_EQ(h.activeScene(), 0);
  EXPECT_FALSE(Contains(h.sounds(), "playerDestroy"));
  EXPECT_EQ(h.settings().getInt("Score", -1), 480);
}

}  // namespace
