// The bare copy of a scene's physics that the benchmarks step next to the game's own frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "harness.h"
#include "platform/bench_support.h"
#include "platform/physics.h"
#include "platform/scene.h"

namespace {

void FallingBodies(ld::Scene& s) {
  auto& ground = s.createObject("Ground");
  ground.transform().setPosition({0, -50, 0});
  ground.addComponent<ld::BoxCollider2D>().size = {40, 1};
  auto& damped = s.createObject("Damped");
  auto& rb = damped.addComponent<ld::Rigidbody2D>();
  rb.linearDrag = 0.5f;
  rb.gravityScale = 2;
  damped.addComponent<ld::CircleCollider2D>().radius = 0.5f;
  auto& sleeping = s.createObject("Inactive");
  sleeping.addComponent<ld::Rigidbody2D>();
  sleeping.addComponent<ld::CircleCollider2D>();
  sleeping.setActive(false);
}

// Same bodies, same settings: the copy falls exactly as the game's body does, and an inactive
// object's body is left out just as the game leaves it out of the simulation.
TEST(RawPhysicsCopy, HoldsTheSimulatedBodiesAndMovesThemAsTheGameDoes) {
  ld::test::Harness h;
  ASSERT_TRUE(h.loadFixture(FallingBodies));
  h.frames(2);
  ld::RawPhysicsCopy raw(h.scene());
  EXPECT_EQ(raw.bodyCount(), h.scene().physics().bodyCount());
  EXPECT_EQ(raw.shapeCount(), 2);

  ASSERT_NE(h.object("Damped"), nullptr);
  ld::GameObject& damped = *h.object("Damped");
  const ld::Vec3 start = damped.transform().position();
  std::vector<ld::Vec2> before = raw.bodyPositions();
  auto copied = std::find_if(before.begin(), before.end(),
                             [&](ld::Vec2 p) { return p.x == start.x && p.y == start.y; });
  ASSERT_NE(copied, before.end());
  const size_t index = size_t(copied - before.begin());

  const double startTime = h.rt().time();
  h.frames(60);
  const int steps = int(std::lround((h.rt().time() - startTime) / 0.02));
  ASSERT_GT(steps, 10);
  for (int i = 0; i < steps; ++i) raw.step(0.02f);
  const float fell = start.y - damped.transform().position().y;
  EXPECT_GT(fell, 1);
  EXPECT_NEAR(raw.bodyPositions()[index].y, damped.transform().position().y, 1e-3f);
}

// The copy's step visits bodies in its world's list order, so the copy keeps the game's order.
TEST(RawPhysicsCopy, ListsItsBodiesInTheOrderTheGameMadeThem) {
  ld::test::Harness h;
  ASSERT_TRUE(h.loadFixture([](ld::Scene& s) {
    for (float x : {1.0f, 2.0f, 3.0f}) {
      auto& o = s.createObject("Ball");
      o.transform().setPosition({x, 0, 0});
      o.addComponent<ld::Rigidbody2D>().gravityScale = 0;
      o.addComponent<ld::CircleCollider2D>().radius = 0.25f;
    }
  }));
  h.frames(1);
  ld::RawPhysicsCopy raw(h.scene());
  std::vector<float> xs;
  for (ld::Vec2 p : raw.bodyPositions()) xs.push_back(p.x);
  EXPECT_EQ(xs, (std::vector<float>{1, 2, 3}));
}

// In a running world, a moving ball's box reaches ahead of it by four steps' travel once the
// ball has left its first box, and the world keeps a contact with what that box overlaps, touching
// or not. A new world's box is only a margin wider than the ball, and a slow ball stays inside it
// for its first step; the copy keeps the contact all the same.
TEST(RawPhysicsCopy, KeepsTheContactsOfTheWorldItCopies) {
  ld::test::Harness h;
  ASSERT_TRUE(h.loadFixture([](ld::Scene& s) {
    for (float x : {0.0f, 1.15f}) {
      auto& o = s.createObject(x == 0 ? "Moving" : "Still");
      o.transform().setPosition({x, 0, 0});
      o.addComponent<ld::Rigidbody2D>().gravityScale = 0;
      o.addComponent<ld::CircleCollider2D>().radius = 0.25f;
    }
  }));
  h.object("Moving")->getComponent<ld::Rigidbody2D>()->setVelocity({4, 0});  // 0.08 a step
  h.frames(4);
  const float x = h.object("Moving")->transform().position().x;
  ASSERT_TRUE(x > 0.1f && x < 0.4f) << x;  // out of its first box, not yet out of its second
  ld::RawPhysicsCopy raw(h.scene());
  EXPECT_EQ(raw.sourceContactCount(), 1);
  raw.step(0.02f);
  EXPECT_EQ(raw.contactCount(), 1);
}

TEST(RawPhysicsCopy, AnEmptySceneCopiesNothing) {
  ld::test::Harness h;
  ASSERT_TRUE(h.loadFixture([](ld::Scene& s) { s.createObject("Empty"); }));
  h.frames(1);
  ld::RawPhysicsCopy raw(h.scene());
  EXPECT_EQ(raw.bodyCount(), 0);
  raw.step(0.02f);  // stepping an empty world is harmless
}

}  // namespace
