// Contacts delivered after the physics step, with real bodies.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine_fixture.h"
#include "platform/physics.h"

namespace ld::test {
namespace {

using Moments = std::vector<std::string>;

GameObject& Ball(Scene& s, const char* name, Vec2 at, bool trigger) {
  auto& o = s.createObject(name);
  o.transform().setPosition({at.x, at.y, 0});
  o.addComponent<Rigidbody2D>().gravityScale = 0;
  auto& c = o.addComponent<CircleCollider2D>();
  c.radius = 0.5f;
  c.setTrigger(trigger);
  auto& r = o.addComponent<Recorder>();
  r.id = name;
  return o;
}

std::vector<std::string> Contacts(const Moments& m) {
  std::vector<std::string> out;
  for (auto& e : m)
    if (e.find(":trigger:") != std::string::npos || e.find(":collision:") != std::string::npos)
      out.push_back(e);
  return out;
}

TEST(Contacts, BothSidesAlwaysDeliveredAndLaterContactOfDeactivatedObjectSkipped) {
  // The shot touches the star and the rock at once; whoever hears of it first switches the shot
  // off. The first contact still reaches both sides; the second is dropped.
  Engine e(
      [](Scene& s, int) {
        auto& shot = Ball(s, "shot", {0, 0}, true);
        Ball(s, "star", {0.6f, 0}, false);
        Ball(s, "rock", {-0.6f, 0}, false);
        for (auto* o : s.objects()) o->getComponent<Recorder>()->deactivateOnContact = &shot;
      },
      OneStepPerFrame());
  e.take();
  e.frames(1);
  auto got = Contacts(e.take());
  ASSERT_EQ(got.size(), 2u);
  std::sort(got.begin(), got.end());
  const bool star = got == Moments{"shot:trigger:star", "star:trigger:shot"};
  const bool rock = got == Moments{"rock:trigger:shot", "shot:trigger:rock"};
  EXPECT_TRUE(star || rock) << got[0] << ", " << got[1];
  EXPECT_FALSE(e.obj("shot").activeSelf());
}

TEST(Contacts, SolidBodiesHearOfEachOtherAfterTheirPhysicsHooks) {
  Engine e(
      [](Scene& s, int) {
        Ball(s, "a", {0, 0}, false);
        Ball(s, "b", {0.8f, 0}, false);
      },
      OneStepPerFrame());
  e.take();
  e.frames(1);
  auto m = e.take();
  auto at = [&](const std::string& s) { return std::find(m.begin(), m.end(), s) - m.begin(); };
  ASSERT_EQ(Contacts(m).size(), 2u);
  EXPECT_LT(at("b:physics"), at("a:collision:b"));
  EXPECT_LT(at("a:collision:b"), at("a:frame"));
  EXPECT_NE(at("b:collision:a"), static_cast<long>(m.size()));
  EXPECT_EQ(e.rt->physicsStepCount(), 1u);
}

TEST(Contacts, DeactivatedObjectLeavesTheSimulation) {
  Engine e(
      [](Scene& s, int) {
        Ball(s, "a", {0, 0}, true);
        Ball(s, "b", {5, 0}, false);
      },
      OneStepPerFrame());
  e.obj("a").setActive(false);
  e.obj("b").transform().setPosition({0, 0, 0});
  e.frames(3);
  EXPECT_TRUE(Contacts(e.take()).empty());
  e.obj("a").setActive(true);
  e.frames(1);
  auto got = Contacts(e.take());
  std::sort(got.begin(), got.end());
  EXPECT_EQ(got, (Moments{"a:trigger:b", "b:trigger:a"}));
}

TEST(Contacts, ASwitchedOffBehaviourHearsNoContactUntilSwitchedOnAgain) {
  // The same rule as for the frame's hooks: a switched-off behaviour is called for nothing,
  // while its object stays in the simulation and the other side still hears of the contact.
  Engine e(
      [](Scene& s, int) {
        Ball(s, "a", {0, 0}, true);
        Ball(s, "b", {0.6f, 0}, false);
      },
      OneStepPerFrame());
  e.take();
  Recorder& b = *e.obj("b").getComponent<Recorder>();
  b.setEnabled(false);
  e.frames(1);
  EXPECT_EQ(Contacts(e.take()), (Moments{"a:trigger:b"}));
  // A new contact (the two apart, then together again) reaches both once it is back on.
  b.setEnabled(true);
  e.obj("b").transform().setPosition({5, 0, 0});
  e.frames(1);
  e.take();
  e.obj("b").transform().setPosition({0.6f, 0, 0});
  e.frames(1);
  auto got = Contacts(e.take());
  std::sort(got.begin(), got.end());
  EXPECT_EQ(got, (Moments{"a:trigger:b", "b:trigger:a"}));
}

}  // namespace
}  // namespace ld::test
