// Helper's first values and its meteoroid list; the camera follow and the animation triggers.
#include <gtest/gtest.h>

#include "core/CameraShake.h"
#include "star_fixture.h"

namespace {

TEST(SharedState, FirstFrameSetsItsFlagsAndKeepsTheRest) {
  Harness h;
  ASSERT_TRUE(h.loadFixture([](ld::Scene& s) {
    // Each field starts with the opposite of its expected reset value, or with a value that must
    // survive, so that a missing or an extra reset shows up.
    Helper& helper = star::AddHelper(s);
    helper.PowerType = "RedPowerUp";
    helper.isghostmode = true;
    helper.onPower = true;
    helper.IsPlayerDead = true;
  }));
  Helper* helper = h.get<Helper>("Helper");
  // The shared pointer is already valid after loading, before any frame has run, so other objects
  // can use it during their own first frame.
  EXPECT_EQ(Helper::instance, helper);
  EXPECT_FALSE(helper->ontimeout) << "before its first frame no pickup may be taken";
  h.frames(1);
  EXPECT_TRUE(helper->ontimeout);
  EXPECT_FALSE(helper->isghostmode);
  EXPECT_FALSE(helper->onPower);
  EXPECT_EQ(helper->PowerType, "");
  EXPECT_TRUE(helper->IsPlayerDead) << "left as it was";
}

TEST(SharedState, EnemiesListsActiveEnemyTagsAndLagsOneFrame) {
  Harness h;
  // Two of the four objects must be left out: "Sleeping" has the right tag but is inactive, and
  // "EnemyYellow" is a different tag although it begins with "Enemy".
  ASSERT_TRUE(h.loadFixture([](ld::Scene& s) {
    star::AddHelper(s);
    s.createObject("A").tag = "Enemy";
    s.createObject("Sleeping").tag = "Enemy";
    s.find("Sleeping")->setActive(false);
    s.createObject("Rammer").tag = "EnemyYellow";
    s.createObject("B").tag = "Enemy";
  }));
  h.frames(1);
  Helper* helper = h.get<Helper>("Helper");
  ASSERT_EQ(helper->Enemies.size(), 2u);
  EXPECT_EQ(helper->Enemies[0], h.object("A"));
  EXPECT_EQ(helper->Enemies[1], h.object("B"));

  // The list keeps pointing at an object that has since been deactivated, so code that walks it
  // within the same frame can still meet inactive enemies.
  h.object("A")->setActive(false);
  EXPECT_EQ(helper->Enemies.size(), 2u) << "listed until the next refresh";
  h.frames(1);
  ASSERT_EQ(helper->Enemies.size(), 1u);
  EXPECT_EQ(helper->Enemies[0], h.object("B"));
}

TEST(Camera, FollowsTheStarInPhysicsStepsOnly) {
  star::Fixture f([](ld::Scene& s) {
    auto& cam = s.createObject("Cam").addComponent<Cameramovement>();
    cam.player = s.find("Player");
    // The three parts differ, so mixed-up axes would show: the camera should end at the star's x +
    // 1, its y + 2, and -10.
    cam.offset = {1, 2, -10};
  });
  f.h.stick(1, 0);
  f.h.frames(30);
  ld::GameObject* cam = f.h.object("Cam");
  const ld::Vec3 starAt = f.h.object("Player")->transform().position();
  // The follow comes before the step that moves the star, so it trails by at most one step.
  EXPECT_NEAR(cam->transform().position().x, starAt.x + 1, 6.8f * 0.02f + 1e-4f);
  // The star moves along x only, so y has no lag and can be compared exactly.
  EXPECT_FLOAT_EQ(cam->transform().position().y, starAt.y + 2);
  EXPECT_FLOAT_EQ(cam->transform().position().z, -10);

  f.h.rt().setTimeScale(0);
  const ld::Vec3 frozenAt = cam->transform().position();
  // The star is moved by hand while time stands still. A follow done every frame would take the
  // camera to (-2, -1); one done in physics steps leaves it alone.
  f.h.object("Player")->transform().setPosition({-3, -3, 0});
  f.h.frames(5);
  EXPECT_EQ(cam->transform().position(), frozenAt) << "no physics step, no follow";
}

TEST(Camera, ShakeAndPowerUpRequestsFireTheirTriggers) {
  Harness h;
  ASSERT_TRUE(h.loadFixture([](ld::Scene& s) {
    auto& o = s.createObject("Shake");
    // Both components share one animator, so the two counts below also show that each request
    // fires its own trigger and not the other's.
    auto& anim = o.addComponent<ld::Animator>();
    o.addComponent<CameraShake>().camAnim = &anim;
    o.addComponent<powerUpanim>().lvlupanim = &anim;
    s.createObject("Bare").addComponent<CameraShake>();
  }));
  auto* shake = h.get<CameraShake>("Shake");
  shake->camShake();
  // A second request right after the first counts again; requests are not merged.
  shake->camShake();
  h.get<powerUpanim>("Shake")->lvlup();
  auto* anim = h.get<ld::Animator>("Shake");
  EXPECT_EQ(anim->triggerCount("shake"), 2);
  EXPECT_EQ(anim->triggerCount("powerUp"), 1);
  h.get<CameraShake>("Bare")->camShake();  // no controller set: nothing happens
}

}  // namespace
