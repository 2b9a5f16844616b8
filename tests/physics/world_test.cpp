// The physics world driven step by step: bodies, moves, forces, gravity, triggers, ray casts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "harness.h"
#include "physics_fixture.h"
#include "platform/physics.h"
#include "platform/physics_internal.h"

namespace ld::test {
namespace {

using PhysicsWorldTest = PhysicsFixture;

TEST_F(PhysicsWorldTest, ForceActsForOneStepWhateverTheShapesDensity) {
  build([](Scene& s) {
    auto& o = MakeBall(s, "ball", {0, 0}, 0.5f, 0);
    o.getComponent<Rigidbody2D>()->mass = 2;
    o.getComponent<CircleCollider2D>()->density = 7;  // mass comes from the body, not the shape
  });
  auto* rb = body("ball");
  rb->addForce({10, 4});
  rb->addForce({10, 0});  // forces of one step add up
  stepWorld();
  EXPECT_NEAR(rb->velocity().x, 20 * 0.02f / 2, 1e-5f);
  EXPECT_NEAR(rb->velocity().y, 4 * 0.02f / 2, 1e-5f);
  // Three more steps without a new force must leave the speed at 0.2. Were the force kept, each of
  // them would add another 0.2.
  stepWorld(3);
  EXPECT_NEAR(rb->velocity().x, 0.2f, 1e-5f) << "the force lasted beyond its step";
}

TEST_F(PhysicsWorldTest, GravityFollowsTheBodysScale) {
  struct Case {
    float scale;
    float vy;
  };
  // A scale of 0.5 halves the gain of a step, -9.81 * 0.02 * 0.5 = -0.0981. The position check
  // relies on the engine moving a body by its new velocity, not the one it began the step with: 5
  // - 0.0981 * 0.02 = 4.99804.
  for (Case c : {Case{0, 0}, Case{1, -9.81f * 0.02f}, Case{0.5f, -9.81f * 0.01f}}) {
    SCOPED_TRACE(c.scale);
    build([&](Scene& s) { MakeBall(s, "ball", {0, 5}, 0.5f, c.scale); });
    stepWorld();
    EXPECT_NEAR(body("ball")->velocity().y, c.vy, 1e-5f);
    EXPECT_NEAR(obj("ball").transform().position().y, 5 + c.vy * 0.02f, 1e-5f);
  }
}

// The requested place is taken first and the step's own travel comes on top. The ball is put at x
// = -3 and its kept velocity of 1 carries it 0.02 further, to -2.98. The next step adds another
// 0.02, to -2.96, where a request used twice would bring it back to -2.98.
TEST_F(PhysicsWorldTest, LastMoveRequestOfAStepWinsAndVelocityStays) {
  build([](Scene& s) { MakeBall(s, "ball", {0, 0}, 0.5f, 0); });
  auto* rb = body("ball");
  rb->setVelocity({1, 0});
  rb->movePosition({5, 5});
  rb->movePosition({-3, 2});
  rb->moveRotation(30);
  rb->moveRotation(90);
  EXPECT_EQ(rb->position(), (Vec2{0, 0})) << "a move waits for the step";
  stepWorld();
  EXPECT_NEAR(rb->position().x, -3 + 0.02f, 1e-4f);
  EXPECT_NEAR(rb->position().y, 2, 1e-4f);
  EXPECT_NEAR(rb->rotation(), 90, 1e-3f);
  EXPECT_NEAR(rb->velocity().x, 1, 1e-5f);
  stepWorld();
  EXPECT_NEAR(rb->position().x, -3 + 0.04f, 1e-4f) << "a request is used once";
}

TEST_F(PhysicsWorldTest, SettingsChangedInPlayKeepTheBodysMass) {
  struct Case {
    const char* name;
    // The change gets the fixture's step as a callback because the table's lambdas capture
    // nothing, and one of them needs a step in the middle of its change.
    std::function<void(Rigidbody2D&, std::function<void()> step)> change;
    float mass;
  };
  std::vector<Case> cases = {
      {"fixed rotation", [](Rigidbody2D& rb, auto) { rb.fixedRotation = true; }, 2},
      {"kinematic and back",
       [](Rigidbody2D& rb, auto step) {
         rb.bodyType = "kinematic";
         // The step makes the world see the kinematic type. Without it the two writes would leave
         // the setting as it was and nothing would be tested.
         step();
         rb.bodyType = "dynamic";
       },
       2},
      {"new mass", [](Rigidbody2D& rb, auto) { rb.mass = 5; }, 5},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    build([](Scene& s) { MakeBall(s, "ball", {0, 0}, 0.5f, 0).getComponent<Rigidbody2D>()->mass = 2; });
    auto* rb = body("ball");
    c.change(*rb, [&] { stepWorld(); });
    // This step lets the world take in the changed setting before the force is measured. The
    // velocity is then read as a baseline, so the check covers the gain of the forced step alone:
    // 10 * 0.02 / 2 = 0.1 for a mass of 2, and 0.04 for a mass of 5.
    stepWorld();
    float before = rb->velocity().x;
    rb->addForce({10, 0});
    stepWorld();
    EXPECT_NEAR(rb->velocity().x - before, 10 * 0.02f / c.mass, 1e-5f);
  }
}

// A pose written to the transform must reach the body, and the pose the step writes back must
// neither touch z, which the flat world knows nothing of, nor raise the mark that tells code's own
// writes apart.
TEST_F(PhysicsWorldTest, TransformWrittenByCodeIsCarriedToTheBody) {
  build([](Scene& s) { MakeBall(s, "ball", {0, 0}, 0.5f, 0); });
  GameObject& ball = obj("ball");
  ball.transform().setPosition({4, -1, 3});
  ball.transform().setRotation(45);
  stepWorld();
  EXPECT_NEAR(ball.transform().position().x, 4, 1e-5f);
  EXPECT_NEAR(ball.transform().position().y, -1, 1e-5f);
  EXPECT_FLOAT_EQ(ball.transform().position().z, 3) << "depth is kept";
  EXPECT_NEAR(ball.transform().rotation(), 45, 1e-3f);
  EXPECT_FALSE(PhysicsAccess::movedByCode(ball.transform())) << "the write-back is not a code write";
  // The ray sees the body where the code put it.
  EXPECT_EQ(world().raycast({4, -5}, {0, 1}, 10).object, &ball);
}

TEST_F(PhysicsWorldTest, DeactivatedBodyLeavesTheSimulationAndComesBackWhereItsTransformIs) {
  build([](Scene& s) {
    MakeBall(s, "ball", {0, 0}, 0.5f, 1);
    MakeBall(s, "other", {0, 3}, 0.5f, 0);
  });
  GameObject& ball = obj("ball");
  auto* rb = body("ball");
  EXPECT_EQ(world().bodyCount(), 2);
  stepWorld(5);
  // Five steps of full gravity have brought this to about -5 * 9.81 * 0.02 = -0.981. The value
  // must stay readable, and unchanged, while the body is out of the simulation.
  float vy = rb->velocity().y;
  ball.setActive(false);
  EXPECT_EQ(world().bodyCount(), 1);
  EXPECT_FALSE(world().raycast({0, -5}, {0, 1}, 4));
  stepWorld(5);
  EXPECT_FLOAT_EQ(rb->velocity().y, vy) << "an inactive body does not fall";

  // The centres are 0.9 apart and the radii add up to 1, so the balls overlap by 0.1 as soon as
  // the body is back. The tolerance below leaves room for the solver pushing them apart and for
  // one step of falling.
  ball.transform().setPosition({0, 2.1f, 0});  // overlapping `other`
  ball.setActive(true);
  EXPECT_EQ(world().bodyCount(), 2);
  stepWorld();
  EXPECT_NEAR(ball.transform().position().y, 2.1f, 0.1f) << "not where it was switched off";
  EXPECT_TRUE(HasContact(world(), "ball", "other")) << "it meets what it was placed on";
}

TEST_F(PhysicsWorldTest, DeactivatedBodyEndsItsContacts) {
  build([](Scene& s) {
    MakeBall(s, "ball", {0, 0}, 0.5f, 0);
    MakeBall(s, "zone", {0.5f, 0}, 1, 0, /*trigger=*/true);
  });
  stepWorld();
  EXPECT_TRUE(HasContact(world(), "ball", "zone"));
  // Emptying the list first makes sure that whatever is found after the next step was begun in
  // that step.
  world().clearContacts();
  stepWorld();
  EXPECT_TRUE(world().contacts().empty()) << "still touching: nothing new";
  obj("zone").setActive(false);
  stepWorld();
  obj("zone").setActive(true);
  stepWorld();
  EXPECT_TRUE(HasContact(world(), "ball", "zone")) << "the old contact ended with the deactivation";
}

TEST_F(PhysicsWorldTest, TriggerSwitchedAtRunTimeLetsBodiesThrough) {
  enum class Switch { None, ByCode, ByScript };
  for (Switch how : {Switch::None, Switch::ByCode, Switch::ByScript}) {
    SCOPED_TRACE(static_cast<int>(how));
    build([](Scene& s) {
      MakeBall(s, "ball", {0, 0}, 0.5f, 0);
      MakeBall(s, "wall", {2, 0}, 0.5f, 0).getComponent<Rigidbody2D>()->bodyType = "static";
    });
    if (how == Switch::ByCode) obj("wall").getComponent<CircleCollider2D>()->setTrigger(true);
    if (how == Switch::ByScript) {
      // The script's way sets the flag by its text name on a wall already in the world, so it must
      // reach the live shape just as setTrigger does.
      ASSERT_TRUE(h().set("wall", "CircleCollider2D.isTrigger", "true"));
    }
    bool trigger = how != Switch::None;
    body("ball")->setVelocity({10, 0});
    bool met = false, flagged = false;
    // At speed 10 the ball covers 0.2 a step and touches the wall at x = 1, where the centres are
    // 1 apart, after about five steps. Twenty steps would carry it to x = 4 if nothing stops it,
    // well past the 2.5 asked for below, while a solid wall holds it near x = 1.
    for (int i = 0; i < 20; ++i) {
      stepWorld();
      for (auto& c : world().contacts()) met = true, flagged = c.trigger;
      world().clearContacts();
    }
    EXPECT_TRUE(met);
    EXPECT_EQ(flagged, trigger);
    EXPECT_EQ(obj("ball").transform().position().x > 2.5f, trigger) << "only a trigger is passed";
  }
}

TEST_F(PhysicsWorldTest, ContactsAreCollectedInTheStepWithBothColliders) {
  build([](Scene& s) {
    MakeBall(s, "a", {0, 0}, 0.5f, 0);
    MakeBall(s, "b", {0.8f, 0}, 0.5f, 0);                 // overlapping: solid
    MakeBall(s, "t", {5, 0}, 0.5f, 0, /*trigger=*/true);  // trigger
    MakeBall(s, "u", {5.5f, 0}, 0.5f, 0);
    MakeBall(s, "far", {20, 0}, 0.5f, 0);
  });
  EXPECT_TRUE(world().contacts().empty());
  stepWorld();
  ASSERT_EQ(world().contacts().size(), 2u);
  for (auto& c : world().contacts()) {
    // Which collider of a pair comes first is left open, so the letters are sorted: "ba" and "ab"
    // both read "ab".
    std::string pair = c.a->gameObject().name + c.b->gameObject().name;
    std::sort(pair.begin(), pair.end());
    EXPECT_EQ(c.trigger, pair == "tu") << pair;
    EXPECT_TRUE(pair == "ab" || pair == "tu") << pair;
  }
  world().clearContacts();
  stepWorld();
  EXPECT_FALSE(HasContact(world(), "a", "b")) << "a contact is reported when it begins only";
}

// Box2D makes a contact only if at least one of the two bodies is dynamic. The balls overlap by
// half, and one is a trigger, yet nothing may be reported.
TEST_F(PhysicsWorldTest, TwoNonDynamicBodiesNeverMeet) {
  build([](Scene& s) {
    MakeBall(s, "k", {0, 0}, 0.5f, 0).getComponent<Rigidbody2D>()->bodyType = "kinematic";
    MakeBall(s, "s", {0.5f, 0}, 0.5f, 0, true).getComponent<Rigidbody2D>()->bodyType = "static";
  });
  stepWorld(3);
  EXPECT_TRUE(world().contacts().empty());
}

TEST_F(PhysicsWorldTest, RayMeetsTheFirstColliderTriggersIncluded) {
  build([](Scene& s) {
    MakeBall(s, "near", {0, 3}, 0.5f, 0, /*trigger=*/true);
    MakeBall(s, "far", {0, 6}, 0.5f, 0);
    auto& lone = s.createObject("lone");  // a collider with no body anywhere up its chain
    lone.transform().setPosition({8, 0, 0});
    lone.addComponent<BoxCollider2D>().size = {2, 2};
  });
  // The distance comes back in world units, whatever the length of the direction: the near ball's
  // underside is at 3 - 0.5 = 2.5. A direction used as it stands would stretch the ray to 20 and
  // spoil the number.
  RaycastHit hit = world().raycast({0, 0}, {0, 2}, 10);  // direction is normalised
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit.object, &obj("near"));
  EXPECT_EQ(hit.collider, obj("near").getComponent<CircleCollider2D>());
  EXPECT_NEAR(hit.distance, 2.5f, 1e-4f);
  EXPECT_NEAR(hit.point.y, 2.5f, 1e-4f);

  obj("near").setActive(false);
  EXPECT_EQ(world().raycast({0, 0}, {0, 1}, 10).object, &obj("far"));
  // The far ball begins at 6 - 0.5 = 5.5, half a unit past the end of this ray.
  EXPECT_FALSE(world().raycast({0, 0}, {0, 1}, 5)) << "beyond the ray's length";
  EXPECT_EQ(world().raycast({0, 0}, {1, 0}, 10).object, &obj("lone"));
  // The box is 2 wide around x = 8, so its near face is at 7.
  EXPECT_NEAR(world().raycast({0, 0}, {1, 0}, 10).distance, 7, 1e-4f);

  // The static body of a body-less collider follows its object when code moves it.
  obj("lone").transform().setPosition({-8, 0, 0});
  // The move is carried over to the static body by the step, as it is for an object with a body of
  // its own.
  stepWorld();
  EXPECT_EQ(world().raycast({0, 0}, {-1, 0}, 10).object, &obj("lone"));
}

// Box2D's own ray cast against a circle reports nothing when the ray starts inside it, so the
// start point has to be tested separately and must win over any hit further on.
TEST_F(PhysicsWorldTest, RayStartingInsideAColliderMeetsItAtOnce) {
  build([](Scene& s) {
    MakeBall(s, "ball", {0, 0}, 1, 0);
    MakeBall(s, "pebble", {1.5f, 0}, 0.25f, 0);  // in front of the ray, inside the ball's reach
    MakeBall(s, "wall", {0.9f, 4}, 0.5f, 0);
  });
  struct Case {
    Vec2 origin, dir;
    float distance;
    const char* met;  // null: nothing
    float at;
  };
  // In the first case the pebble's edge is 0.75 ahead, but the origin lies in the ball, so the
  // distance is 0. In the second the origin is about 1.27 from the ball's centre, beyond its
  // radius of 1 though within its bounding box, and the ray goes on to the wall's underside: 3.5 -
  // 0.9 = 2.6.
  const Case cases[] = {
      {{0.5f, 0}, {1, 0}, 4, "ball", 0},        // the pebble is nearer along the ray: inside wins
      {{0.9f, 0.9f}, {0, 1}, 4, "wall", 2.6f},  // in the ball's box corner, outside the ball itself
      {{0.5f, 0}, {1, 0}, 1e-12f, "ball", 0},   // too short to travel: the origin alone counts
      {{0, 2}, {0, 1}, 1e-12f, nullptr, 0},
  };
  for (const Case& c : cases) {
    RaycastHit hit = world().raycast(c.origin, c.dir, c.distance);
    EXPECT_EQ(hit ? hit.object->name : "nothing", c.met ? c.met : "nothing")
        << c.origin.x << "," << c.origin.y;
    // This is checked for a miss too, so an empty hit must carry a distance of 0.
    EXPECT_NEAR(hit.distance, c.at, 1e-4f);
  }
}

// Rays read the colliders as they are at the moment of the ray, however they changed since the
// last one: moved by code, stepped, switched off and on, taken off and given back. The ball
// comes onto the ray's path from beside it, where the last ray left it.
TEST_F(PhysicsWorldTest, RaySeesEveryChangeSinceTheLastRay) {
  build([](Scene& s) {
    MakeBall(s, "ball", {3, 3}, 0.5f, 0);
    MakeBall(s, "wall", {0, 8}, 0.5f, 0);
  });
  // Gives the name and the distance in rounded tenths, so one comparison covers both: the wall at
  // y = 8 with radius 0.5 is met at 7.5 and reads "wall@75".
  auto met = [&] {
    RaycastHit hit = world().raycast({0, 0}, {0, 1}, 10);
    return hit ? hit.object->name + "@" + std::to_string(int(std::lround(hit.distance * 10))) : "nothing";
  };
  EXPECT_EQ(met(), "wall@75");
  obj("ball").transform().setPosition({0, 3, 0});
  // The steps of stepWorld are called one by one here so that a ray can be cast between them.
  // After preStep the body already stands at y = 3, and the ray must find it at 2.5 before any
  // simulation has run.
  world().preStep();  // the body is placed, not yet stepped
  EXPECT_EQ(met(), "ball@25");
  world().step(0.02f);
  world().postStep();
  obj("ball").transform().setPosition({1.5f, 5, 0});
  stepWorld();
  EXPECT_EQ(met(), "wall@75");
  // In 0.02 s this is 1.5 units, exactly from x = 1.5 onto the ray, and it stays under the 2 units
  // Box2D lets a body travel in one step. A faster ball placed further out would be cut short.
  body("ball")->setVelocity({-75, 0});  // onto the path in one step
  world().preStep();
  EXPECT_EQ(met(), "wall@75");
  world().step(0.02f);
  // Asked between step and postStep, the ray must already go by the body's new place: 5 - 0.5 =
  // 4.5.
  EXPECT_EQ(met(), "ball@45");
  world().postStep();
  body("ball")->setVelocity({});
  obj("ball").setActive(false);
  EXPECT_EQ(met(), "wall@75");
  obj("ball").setActive(true);
  EXPECT_EQ(met(), "ball@45");
  obj("ball").removeComponent(*obj("ball").getComponent<CircleCollider2D>());
  EXPECT_EQ(met(), "wall@75");
  // The new collider keeps its default size, so the 45 below also relies on that default being a
  // radius of 0.5.
  obj("ball").addComponent<CircleCollider2D>();
  EXPECT_EQ(met(), "ball@45");
}

// Where shape alone cannot choose, the tree's order does, as before: of colliders holding the
// origin, the point query's first; of colliders met at the same distance, one of them.
TEST_F(PhysicsWorldTest, RayLeavesTheTreeToChooseAmongEqualColliders) {
  build([](Scene& s) {
    // Triggers, so that the contacts leave them where they are.
    for (const char* name : {"a", "b", "c"}) MakeBall(s, name, {0, 0}, 1, 0, true);
    for (const char* name : {"d", "e"}) MakeBall(s, name, {0, 5}, 0.5f, 0, true);
  });
  stepWorld();
  // A ray this short cannot travel, so its answer is the point query's own choice among the three
  // balls holding the origin. It serves as the reference for the longer ray, instead of a name
  // that would tie the test to the tree's inner order.
  const RaycastHit still = world().raycast({0.2f, 0.1f}, {1, 0}, 1e-12f);  // the point query alone
  ASSERT_TRUE(still);
  const RaycastHit inside = world().raycast({0.2f, 0.1f}, {1, 0}, 4);
  EXPECT_EQ(inside.object, still.object);
  EXPECT_EQ(inside.distance, 0);
  // The origin is outside the three balls of radius 1 and looks away from them. Both balls at y =
  // 5 begin at 4.5, so each is met at 2.5 and either name is right.
  const RaycastHit tied = world().raycast({0, 2}, {0, 1}, 10);
  ASSERT_TRUE(tied);
  EXPECT_TRUE(tied.object == &obj("d") || tied.object == &obj("e")) << tied.object->name;
  EXPECT_NEAR(tied.distance, 2.5f, 1e-4f);
}

TEST_F(PhysicsWorldTest, DegenerateRaysMeetNothing) {
  build([](Scene& s) { MakeBall(s, "ball", {0, 2}, 0.5f, 0); });
  struct Case {
    Vec2 dir;
    float distance;
  };
  // The ball stands right on the upward path, its near side at 1.5, so the last three rays miss
  // because of their length alone. NaN needs its own case since every ordering comparison with it
  // is false, and a check such as "distance <= 0" would let it through.
  for (Case c : {Case{{0, 0}, 10}, Case{{0, 1}, 0}, Case{{0, 1}, -5}, Case{{0, 1}, NAN}})
    EXPECT_FALSE(world().raycast({0, 0}, c.dir, c.distance));
  EXPECT_TRUE(world().raycast({0, 0}, {0, 1}, INFINITY)) << "an endless ray still works";
}

TEST_F(PhysicsWorldTest, ChildColliderRidesOnItsAncestorsBodyAndReportsForItself) {
  build([](Scene& s) {
    auto& star = MakeBall(s, "star", {0, 0}, 0.5f, 0);
    auto& shield = s.createObject("shield", &star);
    shield.transform().setLocalPosition({0, 1, 0});
    shield.addComponent<CircleCollider2D>().radius = 0.25f;
    MakeBall(s, "rock", {3, 1}, 0.25f, 0);
  });
  auto* star = body("star");
  // The shield meets the rock when their centres are 0.5 apart, with the star at x = 2.5, after
  // some 13 steps of 0.2. The star is then about 1.12 from the rock, more than their radii of 0.75
  // together, so a contact under its name could only be the child's, wrongly reported.
  star->setVelocity({10, 0});
  bool shieldHit = false;
  for (int i = 0; i < 20 && !shieldHit; ++i) {
    stepWorld();
    shieldHit = HasContact(world(), "shield", "rock");
    EXPECT_FALSE(HasContact(world(), "star", "rock")) << "the contact belongs to the child";
    world().clearContacts();
  }
  EXPECT_TRUE(shieldHit);
  EXPECT_EQ(world().bodyCount(), 2) << "the child adds no body of its own";

  // Switched off, the child leaves its ancestor's body; the ancestor stays.
  star->movePosition({0, -5});
  // The crash may have turned and slowed the star, so turn and speeds are reset along with the
  // place. The shield must stand straight above it for the ray: its top is then at -3.75 and the
  // star's at -4.5, so a ray from y = -2 going down meets the shield first.
  star->moveRotation(0);
  star->setVelocity({0, 0});
  star->setAngularVelocity(0);
  stepWorld();
  auto nameHit = [&] {
    RaycastHit hit = world().raycast({0, -2}, {0, -1}, 10);
    return hit ? hit.object->name : std::string("nothing");
  };
  EXPECT_EQ(nameHit(), "shield");
  obj("star/shield").setActive(false);
  EXPECT_EQ(nameHit(), "star");
  obj("star/shield").setActive(true);
  EXPECT_EQ(nameHit(), "shield") << "back on the body, where the child is now";
}

TEST_F(PhysicsWorldTest, BodyAddedInPlayTakesOverTheCollidersOfItsObjectAndChildren) {
  build([](Scene& s) {
    auto& crate = s.createObject("crate");
    crate.addComponent<BoxCollider2D>();
    auto& lid = s.createObject("lid", &crate);
    lid.transform().setLocalPosition({0, 1, 0});
    lid.addComponent<CircleCollider2D>().radius = 0.25f;
  });
  EXPECT_EQ(world().bodyCount(), 2) << "each body-less object has a static body";
  stepWorld(5);
  EXPECT_FLOAT_EQ(obj("crate").transform().position().y, 0) << "static bodies do not fall";

  auto& rb = obj("crate").addComponent<Rigidbody2D>();
  // The crate and its child each had a static body. Both colliders move to the new one as soon as
  // it is added, without waiting for a step.
  EXPECT_EQ(world().bodyCount(), 1);
  stepWorld(5);
  EXPECT_LT(rb.velocity().y, 0);
  float y = obj("crate").transform().position().y;
  EXPECT_LT(y, 0);
  // The lid's top is 1 + 0.25 = 1.25 above the crate's centre. The ray finds it at that height
  // over the fallen y only if the lid has moved to the crate's body.
  EXPECT_NEAR(world().raycast({0, 5}, {0, -1}, 10).distance, 5 - (y + 1.25f), 1e-3f)
      << "the lid fell with it";
}

TEST_F(PhysicsWorldTest, ScaledObjectsScaleTheirShapes) {
  build([](Scene& s) {
    auto& big = MakeBall(s, "big", {0, 0}, 0.5f, 0);
    big.transform().setLocalScale({4, 2, 1});
    auto& box = s.createObject("box");
    box.transform().setPosition({10, 0, 0});
    box.transform().setLocalScale({2, 3, 1});
    box.addComponent<BoxCollider2D>().size = {1, 1};
  });
  // The circle cannot become an ellipse, so it takes 0.5 * 4 = 2 and its top is 5 - 2 = 3 away.
  // The box scales by axis to 2 by 3: its top at 1.5 is 3.5 below the ray's start, and its left
  // side at x = 9 is 4 from x = 5.
  EXPECT_NEAR(world().raycast({0, 5}, {0, -1}, 10).distance, 3, 1e-4f) << "radius x the larger scale";
  EXPECT_NEAR(world().raycast({10, 5}, {0, -1}, 10).distance, 3.5f, 1e-4f);
  EXPECT_NEAR(world().raycast({5, 0}, {1, 0}, 10).distance, 4, 1e-4f);
}

TEST_F(PhysicsWorldTest, EdgeIsTwoSidedAndOneContactAlongItsSegments) {
  build([](Scene& s) {
    auto& border = s.createObject("border");
    // Six points make five segments. The slider passes from one to the next, and a contact counted
    // by segment would be reported again at the joints.
    border.addComponent<EdgeCollider2D>().points = {{-6, 0}, {-3, 0}, {-1, 0}, {1, 0}, {3, 0}, {6, 0}};
    MakeBall(s, "slider", {-5, 0.5f}, 0.5f, 1);   // resting on it, rolling across every joint
    MakeBall(s, "riser", {-5.5f, -2}, 0.25f, 0);  // comes from below, once the slider is away
  });
  body("slider")->setVelocity({8, 0});
  // The riser has 2 - 0.25 = 1.75 to climb, which takes 0.35 s or about 18 steps. By then the
  // slider has left x = -5.5, so the single contact counted for each ball is the one with the
  // edge.
  body("riser")->setVelocity({0, 5});
  int sliderContacts = 0, riserContacts = 0;
  for (int i = 0; i < 60; ++i) {
    stepWorld();
    for (auto& c : world().contacts()) {
      std::string a = c.a->gameObject().name, b = c.b->gameObject().name;
      sliderContacts += (a == "slider" || b == "slider");
      riserContacts += (a == "riser" || b == "riser");
    }
    world().clearContacts();
  }
  EXPECT_GT(obj("slider").transform().position().x, 3) << "it did roll across";
  EXPECT_EQ(sliderContacts, 1);
  EXPECT_EQ(riserContacts, 1);
  EXPECT_LT(obj("riser").transform().position().y, 0) << "the underside stops it too";
}

TEST_F(PhysicsWorldTest, BadShapesAreReportedOnceAndLeftOut) {
  struct Case {
    const char* name;
    std::vector<Vec2> points;
  };
  // Box2D polygons take 3 to 8 points and weld those closer than half its linear slop. Points
  // 0.001 apart become one, which leaves two of the three. Points in a line enclose no area.
  std::vector<Case> cases = {
      {"two points", {{0, 0}, {1, 0}}},
      {"in a line", {{0, 0}, {1, 0}, {2, 0}}},
      {"two of three merged", {{0, 0}, {0.001f, 0}, {0, 1}}},
      {"nine points", {{0, 0}, {1, 0}, {2, 0.1f}, {3, 1}, {2, 2}, {1, 2.2f}, {0, 2}, {-1, 1}, {-0.5f, 0.5f}}},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    build([&](Scene& s) {
      auto& o = MakeBall(s, "poly", {0, 0}, 0.5f, 0);
      // The ball's own circle has to go, or the ray at the end would meet it and hide whether the
      // polygon was left out.
      o.removeComponent(*o.getComponent<CircleCollider2D>());
      o.addComponent<PolygonCollider2D>().points = c.points;
    });
    long lines = std::count_if(h().log().begin(), h().log().end(), [](std::string_view l) {
      return l.find("PolygonCollider2D on 'poly'") != std::string::npos;
    });
    EXPECT_EQ(lines, 1);
    // Switching off and on puts the object's shapes into the world a second time, which is when a
    // repeated message would appear. The count taken before is compared with the one after.
    obj("poly").setActive(false);
    obj("poly").setActive(true);
    stepWorld();
    EXPECT_FALSE(world().raycast({0, 5}, {0, -1}, 10));
    EXPECT_EQ(std::count_if(h().log().begin(), h().log().end(),
                            [](std::string_view l) {
                              return l.find("PolygonCollider2D on 'poly'") != std::string::npos;
                            }),
              lines)
        << "a pooled object does not repeat the message";
  }
}

TEST_F(PhysicsWorldTest, UnknownBodyTypeIsReportedAndMovesAsDynamic) {
  build([](Scene& s) {
    MakeBall(s, "ball", {0, 0}, 0.5f, 1).getComponent<Rigidbody2D>()->bodyType = "floaty";
  });
  stepWorld();
  EXPECT_LT(body("ball")->velocity().y, 0);
  EXPECT_TRUE(std::any_of(h().log().begin(), h().log().end(), [](std::string_view l) {
    return l.find("unknown bodyType \"floaty\"") != std::string::npos;
  }));
}

// Box2D aborts on such numbers; each is reported and replaced, and the world goes on.
TEST_F(PhysicsWorldTest, BadNumbersAreReportedAndNeverReachTheEngine) {
  struct Case {
    const char* name;
    // The first change is made while the scene is being built, before the body exists, and the
    // second on the live body. Each case uses one and passes `none` for the other.
    std::function<void(Rigidbody2D&)> beforeStart, inPlay;
  };
  auto none = [](Rigidbody2D&) {};
  const float nan = NAN;
  std::vector<Case> cases = {
      {"negative drag",
       [](Rigidbody2D& rb) {
         rb.linearDrag = -1;
         rb.angularDrag = -2;
       },
       none},
      {"zero mass", [](Rigidbody2D& rb) { rb.mass = 0; }, none},
      {"position by code", none,
       [=](Rigidbody2D& rb) {
         rb.transform().setPosition({nan, 0, 0});
       }},
      {"velocity", none,
       [=](Rigidbody2D& rb) {
         rb.setVelocity({nan, 1});
       }},
      {"force", none,
       [=](Rigidbody2D& rb) {
         rb.addForce({0, nan});
       }},
      {"move", none,
       [=](Rigidbody2D& rb) {
         rb.movePosition({nan, nan});
       }},
      {"drag in play", none, [=](Rigidbody2D& rb) { rb.linearDrag = nan; }},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    build([&](Scene& s) {
      c.beforeStart(*MakeBall(s, "ball", {0, 0}, 0.5f, 0).getComponent<Rigidbody2D>());
    });
    auto* rb = body("ball");
    // Three steps at speed 1 cover 0.06. For a bad velocity this also shows that the whole request
    // is refused: its y of 1 is a good number, but x must go on at the earlier 1.
    rb->setVelocity({1, 0});
    c.inPlay(*rb);
    stepWorld(3);
    Vec3 p = obj("ball").transform().position();
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
    EXPECT_NEAR(p.x, 0.06f, 0.01f) << "it kept moving as before";
    // rfind with position 0 can match nowhere but at the start, so this asks for a line that
    // begins with the component and its object.
    EXPECT_TRUE(std::any_of(h().log().begin(), h().log().end(),
                            [](std::string_view l) { return l.rfind("Rigidbody2D on 'ball': ", 0) == 0; }));
  }
}

TEST_F(PhysicsWorldTest, TinyShapeFarFromItsBodyDoesNotUpsetTheMass) {
  // Its turning inertia rounds away next to the offset: the body moves but does not turn.
  build([](Scene& s) {
    auto& holder = s.createObject("holder");
    auto& rb = holder.addComponent<Rigidbody2D>();
    rb.gravityScale = 0;
    rb.mass = 3;
    auto& far = s.createObject("far", &holder);
    // A circle's inertia for each unit of mass is half its radius squared, here 0.0000005, and the
    // offset adds 60 * 60 = 3600. Floats near 3600 are about 0.0002 apart, so taking the offset's
    // part off again leaves nothing of the circle's own, and Box2D asserts that an inertia it uses
    // is above zero.
    far.transform().setLocalPosition({0, 60, 0});
    far.addComponent<CircleCollider2D>().radius = 0.001f;
  });
  auto* rb = body("holder");
  rb->addForce({30, 0});
  stepWorld();
  EXPECT_NEAR(rb->velocity().x, 30 * 0.02f / 3, 1e-5f);
}

TEST(PhysicsComponents, WorkBeforeAWorldAndCopySettingsOnly) {
  GameObject go("ball");
  auto& rb = go.addComponent<Rigidbody2D>();
  rb.mass = 3;
  rb.gravityScale = 0;
  // Without drag the 90 degrees a second set below must come through the step unchanged.
  rb.angularDrag = 0;
  rb.setVelocity({1, 2});
  rb.setAngularVelocity(90);
  rb.addForce({6, 0});
  rb.movePosition({1, 1});
  EXPECT_EQ(rb.velocity(), (Vec2{1, 2}));
  EXPECT_FLOAT_EQ(rb.angularVelocity(), 90);

  // The copy takes the settings, such as the mass, and nothing of the running state: no engine
  // body, velocity or waiting move. Two components sharing one handle would both act on the same
  // body.
  Rigidbody2D copy(rb);
  EXPECT_EQ(copy.mass, 3);
  EXPECT_EQ(PhysicsAccess::handle(copy), nullptr);
  EXPECT_EQ(copy.velocity(), (Vec2{}));
  EXPECT_FALSE(PhysicsAccess::pendingMove(copy));

  auto& col = go.addComponent<CircleCollider2D>();
  col.setTrigger(true);
  {
    // The inner scope destroys the world while both components still live, which is the order the
    // checks after it are about.
    PhysicsWorld world;
    world.attach(rb);
    world.attach(col);
    EXPECT_TRUE(PhysicsAccess::handle(rb) && PhysicsAccess::handle(col));
    world.preStep();
    world.step(0.02f);
    world.postStep();
    EXPECT_NEAR(rb.velocity().x, 1 + 6 * 0.02f / 3, 1e-5f) << "stored force applied on attach";
    EXPECT_NEAR(rb.angularVelocity(), 90, 1e-3f);
    // The move stored before attaching puts the body at x = 1, and the step adds 1.04 * 0.02,
    // giving 1.0208.
    EXPECT_NEAR(go.transform().position().x, 1 + rb.velocity().x * 0.02f, 1e-4f);
    EXPECT_EQ(world.raycast({1, 5}, {0, -1}, 10).collider, &col) << "the trigger flag was kept";
  }
  // The world went first: the components must not reach into it any more.
  EXPECT_EQ(PhysicsAccess::handle(rb), nullptr);
  // The world clears the handles as it goes, since a component keeping one would point at a freed
  // body. The last velocity, 1 + 6 * 0.02 / 3 = 1.04, must be held by the component itself to be
  // readable now.
  EXPECT_EQ(PhysicsAccess::handle(col), nullptr);
  EXPECT_NEAR(rb.velocity().x, 1.04f, 1e-4f);
}

}  // namespace
}  // namespace ld::test
