// Contacts delivered by the physics engine: a shot kills a solid meteoroid and passes through a
// reloading purple one.
#include <gtest/gtest.h>

#include "core/PlayerController.h"
#include "fixture.h"
#include "meteoroids/EnemyRed.h"
#include "meteoroids/ProjectileRed.h"
#include "meteoroids/PurpleEnemy.h"

namespace {

template <class M>
void FireAt(bool expectHit) {
  Harness h;
  PlayerController::position = {0, 9};  // ahead and in range: the meteoroid drifts away from the shot
  ASSERT_TRUE(h.loadFixture([](ld::Scene& s) {
    fixture::AddSharedState(s);
    fixture::AddKeepers(s, 8);
    auto& m = fixture::AddMeteoroid<M>(s, "Target", {0, 3});
    m.MaxDistanceRange = 50;
    auto& o = s.createObject("Shot");
    o.tag = "Projectile";
    auto& body = o.addComponent<ld::Rigidbody2D>();
    body.gravityScale = 0;
    body.linearDrag = 0;
    o.addComponent<ld::CircleCollider2D>().radius = 0.15f;
    auto& shot = o.addComponent<ProjectileRed>();
    shot.speed = 17500;
    shot.destroyTime = 5;
    o.setActive(false);
  }));
  h.frames(1);
  auto* target = h.get<M>("Target");
  if constexpr (std::is_same_v<M, PurpleEnemy>) target->timeLeft = 1.9f;  // into its reload phase
  h.object("Shot")->setActive(true);
  h.frames(60);
  EXPECT_EQ(target->gameObject().activeSelf(), !expectHit);
  EXPECT_EQ(h.object("Shot")->activeSelf(), !expectHit);
  if (!expectHit) {
    EXPECT_GT(h.object("Shot")->transform().position().y, target->transform().position().y + 1)
        << "passed through";
  }
}

TEST(RealContacts, AShotKillsASolidMeteoroid) { FireAt<EnemyRed>(true); }
TEST(RealContacts, AShotPassesThroughAReloadingPurpleMeteoroid) { FireAt<PurpleEnemy>(false); }

}  // namespace
