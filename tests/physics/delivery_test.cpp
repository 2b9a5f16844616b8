// Contacts found in a physics step reach the behaviours of both objects after the step.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "harness.h"
#include "physics_fixture.h"
#include "platform/physics.h"
#include "platform/runtime.h"

namespace ld::test {
namespace {

std::vector<std::string> gHeard;

/// Writes "self kind other" for every contact; optionally switches the other object off.
class ContactEar : public Behaviour {
  LD_COMPONENT(ContactEar)
 public:
  bool deactivatesOther = false;
  void onTrigger(GameObject& other) override { hear("trigger", other); }
  void onCollision(GameObject& other) override { hear("solid", other); }

 private:
  void hear(const char* kind, GameObject& other) {
    gHeard.push_back(gameObject().name + " " + kind + " " + other.name);
    if (deactivatesOther) other.setActive(false);
  }
};

class ContactDeliveryTest : public PhysicsFixture {
 protected:
  void SetUp() override { gHeard.clear(); }
  static GameObject& Ear(Scene& s, std::string name, Vec2 pos, bool trigger = false,
                         bool deactivates = false) {
    GameObject& o = MakeBall(s, std::move(name), pos, 0.5f, 0, trigger);
    o.addComponent<ContactEar>().deactivatesOther = deactivates;
    return o;
  }
  static bool Heard(const std::string& line) {
    return std::find(gHeard.begin(), gHeard.end(), line) != gHeard.end();
  }
};

TEST_F(ContactDeliveryTest, BothObjectsHearEachContactAfterTheStepOnce) {
  build([](Scene& s) {
    Ear(s, "a", {0, 0});
    Ear(s, "b", {3, 0});
    Ear(s, "t", {10, 10}, /*trigger=*/true);
    Ear(s, "u", {13, 10});
  });
  body("a")->setVelocity({20, 0});
  body("u")->setVelocity({-20, 0});
  h().frames(30);
  EXPECT_TRUE(Heard("a solid b"));
  EXPECT_TRUE(Heard("b solid a"));
  EXPECT_TRUE(Heard("t trigger u"));
  EXPECT_TRUE(Heard("u trigger t"));
  EXPECT_EQ(gHeard.size(), 4u) << "each beginning contact once per side";
  EXPECT_TRUE(world().contacts().empty()) << "delivered contacts are cleared";
}

TEST_F(ContactDeliveryTest, DeactivatingHookStillLetsTheOtherSideHearButNothingDiesTwice) {
  // The star overlaps two projectiles from the start, so both contacts begin in the first step.
  // Whichever side of the first contact hears first switches the other off; the other side still
  // hears it, and the second contact, which involves the star, is skipped.
  build([](Scene& s) {
    Ear(s, "star", {0, 0}, false, /*deactivates=*/true);
    Ear(s, "p1", {0.6f, 0}, false, true);
    Ear(s, "p2", {-0.6f, 0}, false, true);
  });
  h().frames(2);
  ASSERT_EQ(gHeard.size(), 2u);
  bool firstWasP1 = Heard("star solid p1");
  std::string hit = firstWasP1 ? "p1" : "p2", spared = firstWasP1 ? "p2" : "p1";
  EXPECT_TRUE(Heard("star solid " + hit));
  EXPECT_TRUE(Heard(hit + " solid star"));
  EXPECT_FALSE(obj("star").activeSelf());
  EXPECT_FALSE(obj(hit).activeSelf());
  EXPECT_TRUE(obj(spared).activeSelf()) << "the skipped contact switched nothing off";
}

TEST_F(ContactDeliveryTest, TriggerSwitchedByCodeChangesTheHookCalled) {
  build([](Scene& s) {
    Ear(s, "ship", {0, 0});
    Ear(s, "rock", {3, 0});
  });
  obj("ship").getComponent<CircleCollider2D>()->setTrigger(true);
  body("ship")->setVelocity({20, 0});
  h().frames(20);
  EXPECT_TRUE(Heard("ship trigger rock"));
  EXPECT_TRUE(Heard("rock trigger ship"));
  EXPECT_GT(obj("ship").transform().position().x, 3.5f) << "a trigger passes through";
}

TEST_F(ContactDeliveryTest, RaycastFacadeUsesTheActiveScene) {
  build([](Scene& s) { Ear(s, "rock", {0, 3}); });
  EXPECT_EQ(Physics2D::Raycast({0, 0}, {0, 1}, 5).object, &obj("rock"));
  Physics2D::setGravity({0, 0});
  body("rock")->gravityScale = 1;
  h().frames(10);
  EXPECT_FLOAT_EQ(body("rock")->velocity().y, 0);
}

}  // namespace
}  // namespace ld::test
