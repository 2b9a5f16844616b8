// Bench-only helpers over Box2D, so that bench/ never includes it.
#include "platform/bench_support.h"

#include <box2d/box2d.h>

#include <algorithm>

#include "platform/object.h"
#include "platform/physics.h"
#include "platform/physics_internal.h"
#include "platform/scene.h"

namespace ld {

namespace {

// The world behind a scene's physics, found through any handle an object's body or collider holds.
b2World* WorldOf(Scene& scene) {
  for (GameObject* o : scene.objects()) {
    if (auto* rb = o->getComponent<Rigidbody2D>(); rb && PhysicsAccess::handle(*rb))
      return static_cast<b2Body*>(PhysicsAccess::handle(*rb))->GetWorld();
    for (auto& c : o->components())
      if (auto* col = dynamic_cast<Collider2D*>(c.get()); col && PhysicsAccess::handle(*col))
        return static_cast<b2Fixture*>(PhysicsAccess::handle(*col))->GetBody()->GetWorld();
  }
  return nullptr;
}

}  // namespace

struct RawPhysicsCopy::Impl {
  b2World world{b2Vec2(0, -9.81f)};
  int bodies = 0;
  int shapes = 0;
};

RawPhysicsCopy::RawPhysicsCopy(Scene& scene) : impl_(std::make_unique<Impl>()) {
  b2World* source = WorldOf(scene);
  if (!source) return;
  impl_->world.SetGravity(source->GetGravity());
  impl_->world.SetAllowSleeping(source->GetAllowSleeping());
  // Box2D puts a new body first in its world's list and a new fixture first in its body's:
  // copying from the back makes the copy's lists run in the source's order, which is the order
  // its step visits bodies and builds its tree in.
  std::vector<b2Body*> bodies;
  std::vector<b2Fixture*> fixtures;
  for (b2Body* b = source->GetBodyList(); b; b = b->GetNext())
    if (b->IsEnabled()) bodies.push_back(b);  // an inactive object's body is out of the simulation
  for (auto it = bodies.rbegin(); it != bodies.rend(); ++it) {
    b2Body* b = *it;
    b2BodyDef def;
    def.type = b->GetType();
    def.position = b->GetPosition();
    def.angle = b->GetAngle();
    def.linearVelocity = b->GetLinearVelocity();
    def.angularVelocity = b->GetAngularVelocity();
    def.linearDamping = b->GetLinearDamping();
    def.angularDamping = b->GetAngularDamping();
    def.gravityScale = b->GetGravityScale();
    def.fixedRotation = b->IsFixedRotation();
    def.bullet = b->IsBullet();
    def.allowSleep = b->IsSleepingAllowed();
    b2Body* copy = impl_->world.CreateBody(&def);
    fixtures.clear();
    for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) fixtures.push_back(f);
    for (auto ft = fixtures.rbegin(); ft != fixtures.rend(); ++ft) {
      const b2Fixture* f = *ft;
      b2FixtureDef fd;
      fd.shape = f->GetShape();  // the new fixture clones it
      fd.density = f->GetDensity();
      fd.friction = f->GetFriction();
      fd.restitution = f->GetRestitution();
      fd.isSensor = f->IsSensor();
      fd.filter = f->GetFilterData();
      copy->CreateFixture(&fd);
      ++impl_->shapes;
    }
    b2MassData mass;  // the engine sets whole-body masses itself
    b->GetMassData(&mass);
    copy->SetMassData(&mass);
    ++impl_->bodies;
  }
}

RawPhysicsCopy::~RawPhysicsCopy() = default;

void RawPhysicsCopy::step(float dt) { impl_->world.Step(dt, 8, 3); }

int RawPhysicsCopy::bodyCount() const { return impl_->bodies; }

int RawPhysicsCopy::shapeCount() const { return impl_->shapes; }

std::vector<Vec2> RawPhysicsCopy::bodyPositions() const {
  std::vector<Vec2> out;
  for (const b2Body* b = impl_->world.GetBodyList(); b; b = b->GetNext())
    out.push_back({b->GetPosition().x, b->GetPosition().y});
  std::reverse(out.begin(), out.end());  // Box2D lists the newest body first
  return out;
}

}  // namespace ld
