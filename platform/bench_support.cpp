// Bench-only helpers over Box2D, so that bench/ never includes it.
#include "platform/bench_support.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <limits>
#include <map>
#include <utility>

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

// Every shape proxy in a world's broad phase.
struct ProxyList {
  const b2BroadPhase* broadPhase;
  std::vector<std::pair<const b2FixtureProxy*, int32>> proxies;  // with its proxy id

  explicit ProxyList(b2World& world) : broadPhase(&world.GetContactManager().m_broadPhase) {
    constexpr float kAll = std::numeric_limits<float>::max();
    b2AABB everywhere;
    everywhere.lowerBound.Set(-kAll, -kAll);
    everywhere.upperBound.Set(kAll, kAll);
    broadPhase->Query(this, everywhere);
  }
  bool QueryCallback(int32 id) {
    proxies.emplace_back(static_cast<const b2FixtureProxy*>(broadPhase->GetUserData(id)), id);
    return true;
  }
};

int ContactCount(b2World& world) {
  int n = 0;
  for (b2Contact* c = world.GetContactList(); c; c = c->GetNext()) ++n;
  return n;
}

// A world that has been running holds each shape in a box widened in the way the shape was
// heading, and keeps a contact for every pair whose widened boxes overlap; a new world's boxes are
// only a margin wider than the shapes. Left so, the copy would keep about a fifth fewer contacts
// than the world it copies and would re-sort into its tree many shapes that the running world
// does not: its step would be another world's. Each copied shape gets its source's box instead
// (each copied fixture's user data names its source fixture), so that the copy's first step finds
// the same pairs.
void MatchBroadPhaseBoxes(b2World& source, b2World& copy) {
  std::map<std::pair<const b2Fixture*, int32>, b2AABB> boxes;
  ProxyList from(source);
  for (auto [proxy, id] : from.proxies)
    boxes[{proxy->fixture, proxy->childIndex}] = from.broadPhase->GetFatAABB(id);
  const b2Vec2 margin(b2_aabbExtension, b2_aabbExtension);
  // Box2D hands its contact manager out read-only; the copy's world is ours to change.
  auto& broadPhase = const_cast<b2BroadPhase&>(copy.GetContactManager().m_broadPhase);
  for (auto [proxy, id] : ProxyList(copy).proxies) {
    const auto* of = reinterpret_cast<const b2Fixture*>(  // NOLINT(performance-no-int-to-ptr)
        proxy->fixture->GetUserData().pointer);
    const auto box = boxes.find({of, proxy->childIndex});
    if (box == boxes.end()) continue;
    // The tree widens what it is given by the margin again.
    b2AABB inner;
    inner.lowerBound = box->second.lowerBound + margin;
    inner.upperBound = box->second.upperBound - margin;
    broadPhase.MoveProxy(id, inner, b2Vec2_zero);
  }
}

}  // namespace

struct RawPhysicsCopy::Impl {
  b2World world{b2Vec2(0, -9.81f)};
  int bodies = 0;
  int shapes = 0;
  int sourceContacts = 0;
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
      fd.userData.pointer = reinterpret_cast<uintptr_t>(f);
      copy->CreateFixture(&fd);
      ++impl_->shapes;
    }
    b2MassData mass;  // the engine sets whole-body masses itself
    b->GetMassData(&mass);
    copy->SetMassData(&mass);
    ++impl_->bodies;
  }
  MatchBroadPhaseBoxes(*source, impl_->world);
  impl_->sourceContacts = ContactCount(*source);
}

RawPhysicsCopy::~RawPhysicsCopy() = default;

void RawPhysicsCopy::step(float dt) { impl_->world.Step(dt, 8, 3); }

int RawPhysicsCopy::bodyCount() const { return impl_->bodies; }

int RawPhysicsCopy::shapeCount() const { return impl_->shapes; }

int RawPhysicsCopy::contactCount() const { return ContactCount(impl_->world); }

int RawPhysicsCopy::sourceContactCount() const { return impl_->sourceContacts; }

double LastPhysicsStepSeconds(Scene& scene) { return scene.physics().lastStepSeconds(); }

std::vector<Vec2> RawPhysicsCopy::bodyPositions() const {
  std::vector<Vec2> out;
  for (const b2Body* b = impl_->world.GetBodyList(); b; b = b->GetNext())
    out.push_back({b->GetPosition().x, b->GetPosition().y});
  std::reverse(out.begin(), out.end());  // Box2D lists the newest body first
  return out;
}

}  // namespace ld
