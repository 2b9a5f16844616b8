// A Box2D world whose pools were grown ahead of play plays exactly as a fresh one.
#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/physics_internal.h"

namespace ld::test {
namespace {

// Box2D keeps a fixture's broad-phase proxies to itself; a proxy's id is its tree node's.
struct FixtureProxies : b2Fixture {
  static int32 idOf(const b2Fixture& f) { return (f.*(&FixtureProxies::m_proxies))[0].proxyId; }
};

// Balls and boxes, some of them fast bullets, rain into a walled pit; the oldest are taken away
// now and then, so freed tree nodes and blocks are handed out again. Driven by its own
// generator, so two pits in two worlds do the very same things.
class Pit {
 public:
  explicit Pit(b2World& world) : world_(world) {
    b2BodyDef def;
    b2Body* walls = world_.CreateBody(&def);
    b2PolygonShape wall;
    for (auto [x, y, hw, hh] : {Box{0, -1, 12, 1}, Box{-12, 10, 1, 11}, Box{12, 10, 1, 11}}) {
      wall.SetAsBox(hw, hh, b2Vec2(x, y), 0);
      walls->CreateFixture(&wall, 0);
    }
  }

  void frame() {
    for (int i = next() % 4; i > 0; --i) drop();
    if (next() % 5 < 3 && !bodies_.empty()) {
      world_.DestroyBody(bodies_.front());
      bodies_.erase(bodies_.begin());
    }
    world_.Step(1.0f / 60, 8, 3);
  }

  // Every body's pose and velocity, every fixture's proxy id and every contact's fixtures in
  // Box2D's own order: what must not differ between the worlds.
  std::vector<uint32_t> state() const {
    std::vector<uint32_t> out;
    auto put = [&out](float v) {
      uint32_t bits;
      std::memcpy(&bits, &v, sizeof bits);
      out.push_back(bits);
    };
    for (const b2Body* b = world_.GetBodyList(); b; b = b->GetNext()) {
      for (float v : {b->GetPosition().x, b->GetPosition().y, b->GetAngle(), b->GetLinearVelocity().x,
                      b->GetLinearVelocity().y, b->GetAngularVelocity()})
        put(v);
      for (const b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext())
        out.push_back(uint32_t(FixtureProxies::idOf(*f)));
    }
    for (b2Contact* c = world_.GetContactList(); c; c = c->GetNext()) {
      out.push_back(uint32_t(c->GetFixtureA()->GetUserData().pointer));
      out.push_back(uint32_t(c->GetFixtureB()->GetUserData().pointer));
      out.push_back(c->IsTouching());
    }
    return out;
  }

  int bodies() const { return int(bodies_.size()); }

 private:
  struct Box {
    float x, y, hw, hh;
  };

  uint32_t next() { return (seed_ = seed_ * 1664525u + 1013904223u) >> 16; }

  void drop() {
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.position.Set(float(next() % 2000) / 100 - 10, 18 + float(next() % 400) / 100);
    def.bullet = next() % 4 == 0;
    if (def.bullet) def.linearVelocity.Set(float(next() % 60) - 30, -40);
    b2Body* body = world_.CreateBody(&def);
    b2CircleShape ball;
    ball.m_radius = 0.2f + float(next() % 30) / 100;
    b2PolygonShape box;
    box.SetAsBox(0.3f, 0.2f + float(next() % 20) / 100);
    b2FixtureDef fixture;
    fixture.shape = next() % 3 == 0 ? static_cast<const b2Shape*>(&box) : &ball;
    fixture.density = 1;
    fixture.userData.pointer = ++tags_;
    body->CreateFixture(&fixture);
    bodies_.push_back(body);
  }

  b2World& world_;
  std::vector<b2Body*> bodies_;
  uint32_t seed_ = 7;
  uintptr_t tags_ = 0;
};

TEST(PoolsAhead, AGrownWorldPlaysBitForBitAsAFreshOne) {
  b2World fresh(b2Vec2(0, -9.81f));
  b2World grown(b2Vec2(0, -9.81f));
  GrowPoolsAhead(grown);
  ASSERT_EQ(grown.GetBodyCount(), 0);
  ASSERT_EQ(grown.GetProxyCount(), 0);
  ASSERT_EQ(grown.GetContactCount(), 0);

  Pit a(fresh), b(grown);
  int most = 0;
  for (int frame = 0; frame < 360; ++frame) {
    a.frame();
    b.frame();
    most = std::max(most, a.bodies());
    ASSERT_EQ(a.state(), b.state()) << "the worlds parted at frame " << frame;
  }
  // The play must have gone past the room grown ahead, so the pools also grew on the way.
  EXPECT_GT(most, 256) << most;
}

}  // namespace
}  // namespace ld::test
