// The monkey's invariants catch what they claim to: each fault below, made by hand in the real
// play scene, is reported, and the untouched scene passes.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/Helper.h"
#include "harness.h"
#include "meteoroids/ObjectPooler.h"
#include "meteoroids/ProjectilePooler.h"
#include "monkey.h"

namespace {

// Drives the monkey's invariant checker by hand, without random input. The first test walks a
// table whose rows pair a function that breaks a running play scene with a fragment of the report
// it must cause. The second grows a pool that may grow and expects silence. Both follow the same
// order: load the scene, start the checker, run checked frames to give it a baseline, then change
// something and check again.
struct Fault {
  const char* name;
  std::function<void(Harness&)> make;
  const char* reported;  ///< a part of the expected report
};

TEST(MonkeyInvariants, EachFaultIsReportedAndAHealthyRunIsNot) {
  const Fault faults[] = {
      {"an object made in play", [](Harness& h) { h.scene().createObject("Stray"); },
       "\"Stray\" was created in play"},
      {"a copy made and removed in one frame",
       [](Harness& h) { h.scene().Destroy(&h.scene().createObject("Brief")); },
       "created and gone within one frame"},
      {"a pool that may not grow grew",
       [](Harness& h) {
         auto* pools = h.scene().findObjectOfTypeIncludingInactive<ObjectPooler>();
         ASSERT_NE(pools, nullptr);
         // The pool check runs before the creation check, so the extra copy is reported as growth
         // and not as an object made in play.
         pools->PooledChargeParticlesObjects.push_back(
             h.scene().instantiate(pools->chargePointTemplate, {0, 0, 0}, 0));
       },
       "charge points grew"},
      {"a pool that lost a copy",
       [](Harness& h) {
         auto* pools = h.scene().findObjectOfTypeIncludingInactive<ProjectilePooler>();
         ASSERT_TRUE(pools && !pools->pools.empty());
         pools->pools[0].PooledObjects.pop_back();
       },
       "shrank"},
      {"the exit dialog over a running game",
       [](Harness& h) {
         h.back();
         h.frames(1);
         // Frozen means Ispaused set and a time scale of 0; this breaks the second half alone.
         h.rt().setTimeScale(1);
       },
       "the exit dialog is shown but the run is not frozen"},
      {"the pause menu over a running game",
       [](Harness& h) {
         ASSERT_TRUE(h.click("UI/PauseButton"));
         // The time scale stays as it is, so only the flag breaks the freeze.
         h.scene().findObjectOfType<Helper>()->Ispaused = false;
       },
       "the pause menu is shown but the run is not frozen"},
  };
  for (const Fault& f : faults) {
    SCOPED_TRACE(f.name);
    Harness h;
    h.setting("firsttime", 0);
    ASSERT_TRUE(h.loadScene("play"));
    ld::monkey::Invariants inv(h.session());
    // Without this call, the objects the scene loaded with would count as created in play.
    inv.sceneStarted();
    for (int i = 0; i < 30; ++i) {
      h.frames(1);
      ASSERT_EQ(inv.check(), "");
    }
    // A fatal assertion inside the fault leaves only its lambda; the frame and check below still
    // run.
    f.make(h);
    h.frames(1);
    EXPECT_NE(inv.check().find(f.reported), std::string::npos) << inv.check();
  }
}

TEST(MonkeyInvariants, EffectsAndPoolGrowthAreAllowed) {
  Harness h;
  h.setting("firsttime", 0);
  ASSERT_TRUE(h.loadScene("play"));
  ld::monkey::Invariants inv(h.session());
  inv.sceneStarted();
  h.frames(2);
  // This check also records the pool sizes that later growth is measured against.
  ASSERT_EQ(inv.check(), "");
  auto* pools = h.scene().findObjectOfTypeIncludingInactive<ProjectilePooler>();
  ASSERT_NE(pools, nullptr);
  ProjectilePooler::ProjectilePool* growing = nullptr;
  for (auto& p : pools->pools)
    if (p.WillGrow) growing = &p;
  if (!growing) GTEST_SKIP() << "the play scene has no projectile pool that may grow";
  // Take every free copy, then one more: that one is growth.
  const std::size_t before = growing->PooledObjects.size();
  // With 5 copies in the list, this runs six times.
  for (std::size_t i = 0; i <= before; ++i) pools->SpawnObjects(growing->tag)->setActive(true);
  h.frames(1);
  EXPECT_EQ(growing->PooledObjects.size(), before + 1);
  EXPECT_EQ(inv.check(), "");
}

}  // namespace
