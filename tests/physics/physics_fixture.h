#pragma once
// Small scenes of balls for the physics tests, and stepping the world by hand.
#include <gtest/gtest.h>

#include <string_view>

#include "harness.h"
#include "platform/physics.h"
#include "platform/scene.h"

namespace ld::test {

/// A dynamic ball: a Rigidbody2D (mass 1, no drag) and a circle collider, at `pos`.
inline GameObject& MakeBall(Scene& s, std::string name, Vec2 pos, float radius, float gravityScale,
                            bool trigger = false) {
  GameObject& o = s.createObject(std::move(name));
  o.transform().setPosition({pos.x, pos.y, 0});
  auto& rb = o.addComponent<Rigidbody2D>();
  rb.gravityScale = gravityScale;
  rb.angularDrag = 0;
  auto& col = o.addComponent<CircleCollider2D>();
  col.radius = radius;
  col.setTrigger(trigger);
  return o;
}

/// Whether the world collected a contact between the objects named `a` and `b` (either order).
inline bool HasContact(const PhysicsWorld& w, std::string_view a, std::string_view b) {
  for (auto& c : w.contacts()) {
    auto& na = c.a->gameObject().name;
    auto& nb = c.b->gameObject().name;
    if ((na == a && nb == b) || (na == b && nb == a)) return true;
  }
  return false;
}

/// A fixture scene in a headless run whose world the test steps by hand (no frames run).
class PhysicsFixture : public ::testing::Test {
 protected:
  /// Starts a fresh run on the scene that `make` builds (a run starts only once: tables of
  /// cases build one run per case).
  void build(SceneBuilder make) {
    run_ = std::make_unique<Harness>();
    ASSERT_TRUE(run_->loadFixture(std::move(make)));
    world().clearContacts();
  }
  Harness& h() { return *run_; }
  PhysicsWorld& world() { return h().scene().physics(); }
  GameObject& obj(std::string_view name) { return *h().object(name); }
  Rigidbody2D* body(std::string_view name) { return h().get<Rigidbody2D>(name); }
  /// Runs `n` physics steps of 0.02 s as the frame loop would, keeping the contacts.
  void stepWorld(int n = 1) {
    for (int i = 0; i < n; ++i) {
      world().preStep();
      world().step(0.02f);
      world().postStep();
    }
  }

 private:
  std::unique_ptr<Harness> run_;
};

}  // namespace ld::test
