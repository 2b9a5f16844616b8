// The physics components and world on Box2D. Box2D stays inside this file: bodies and fixtures
// are reached through the opaque handles of Rigidbody2D and Collider2D.
//
// Bookkeeping:
//   - Rigidbody2D::handle is its b2Body (user data: the Rigidbody2D). A body is made on its first
//     attach and only disabled on detach, so it keeps its velocity while its object is inactive.
//   - Collider2D::handle is the first of its fixtures (user data of each: the Collider2D). An edge
//     collider makes one two-sided fixture per segment. Fixtures are made on attach and destroyed
//     on detach, so a child's collider can leave its ancestor's body while the ancestor stays.
//   - A collider with no body up its chain gets a static body of its own object, shared by that
//     object's colliders (user data: none), destroyed with its last fixture.
#include "physics.h"

#include <box2d/box2d.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "object.h"
#include "runtime.h"

namespace ld {

namespace {

constexpr float kMaxRayLength = 1e6f;

b2Vec2 ToB2(Vec2 v) { return {v.x, v.y}; }
Vec2 FromB2(const b2Vec2& v) { return {v.x, v.y}; }

b2Body* BodyOf(const Rigidbody2D& rb) { return static_cast<b2Body*>(rb.handle); }
b2Fixture* FixtureOf(const Collider2D& c) { return static_cast<b2Fixture*>(c.handle); }
Rigidbody2D* RigidbodyOf(b2Body* b) {
  return reinterpret_cast<Rigidbody2D*>(b->GetUserData().pointer);
}
Collider2D* ColliderOf(b2Fixture* f) {
  return reinterpret_cast<Collider2D*>(f->GetUserData().pointer);
}

void Report(const std::string& line) {
  if (Runtime::hasCurrent()) Runtime::current().log(line);
  else std::fprintf(stderr, "%s\n", line.c_str());
}

b2BodyType ToB2(BodyType t) {
  switch (t) {
    case BodyType::Kinematic: return b2_kinematicBody;
    case BodyType::Static: return b2_staticBody;
    default: return b2_dynamicBody;
  }
}

bool Finite(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

// The nearest Rigidbody2D on the object or up its chain of parents.
Rigidbody2D* OwningRigidbody(GameObject& go) {
  for (GameObject* o = &go; o; o = o->parent())
    if (auto* rb = o->getComponent<Rigidbody2D>()) return rb;
  return nullptr;
}

// Gives the body the mass its Rigidbody2D asks for, keeping the shapes' mass distribution
// (a fixture of density 0 counts as density 1 there, so the body still turns).
void FitMass(b2Body* body, const Rigidbody2D& rb) {
  if (body->GetType() != b2_dynamicBody) return;
  float total = 0, inertia = 0;
  b2Vec2 weighted(0, 0);
  for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
    b2MassData md;
    f->GetShape()->ComputeMass(&md, f->GetDensity() > 0 ? f->GetDensity() : 1.0f);
    total += md.mass;
    weighted += md.mass * md.center;
    inertia += md.I;
  }
  float mass = (std::isfinite(rb.mass) && rb.mass > 0) ? rb.mass : 1.0f;
  b2MassData out;
  out.mass = mass;
  if (total > 0) {
    out.center = (1.0f / total) * weighted;
    out.I = inertia * (mass / total);
  } else {
    out.center.SetZero();
    out.I = 0;
  }
  body->SetMassData(&out);
}

// Destroys the collider's fixtures, and its object's own static body once that is empty.
void RemoveFixtures(Collider2D& col) {
  b2Fixture* first = FixtureOf(col);
  if (!first) return;
  col.handle = nullptr;
  b2Body* body = first->GetBody();
  for (b2Fixture* f = body->GetFixtureList(); f;) {
    b2Fixture* next = f->GetNext();
    if (ColliderOf(f) == &col) body->DestroyFixture(f);
    f = next;
  }
  if (Rigidbody2D* rb = RigidbodyOf(body)) FitMass(body, *rb);
  else if (!body->GetFixtureList()) body->GetWorld()->DestroyBody(body);
}

}  // namespace

// --- Rigidbody2D ---------------------------------------------------------------------------

void Rigidbody2D::Describe(FieldList& f) {
  f.add("bodyType", bodyType);
  f.add("mass", mass);
  f.add("linearDrag", linearDrag);
  f.add("angularDrag", angularDrag);
  f.add("gravityScale", gravityScale);
  f.add("fixedRotation", fixedRotation);
  f.add("bullet", bullet);
}

Rigidbody2D::Rigidbody2D(const Rigidbody2D& o)
    : Component(o),
      bodyType(o.bodyType),
      mass(o.mass),
      linearDrag(o.linearDrag),
      angularDrag(o.angularDrag),
      gravityScale(o.gravityScale),
      fixedRotation(o.fixedRotation),
      bullet(o.bullet) {}

Rigidbody2D::~Rigidbody2D() {
  b2Body* body = BodyOf(*this);
  if (!body) return;
  for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext())
    if (Collider2D* c = ColliderOf(f)) c->handle = nullptr;
  handle = nullptr;
  body->GetWorld()->DestroyBody(body);
}

BodyType Rigidbody2D::type() const {
  if (bodyType == "kinematic") return BodyType::Kinematic;
  if (bodyType == "static") return BodyType::Static;
  return BodyType::Dynamic;
}

Vec2 Rigidbody2D::position() const { return owner_ ? transform().position().xy() : Vec2{}; }

float Rigidbody2D::rotation() const { return owner_ ? transform().rotation() : 0.0f; }

Vec2 Rigidbody2D::velocity() const {
  if (b2Body* b = BodyOf(*this)) return FromB2(b->GetLinearVelocity());
  return storedVelocity;
}

void Rigidbody2D::setVelocity(Vec2 v) {
  storedVelocity = v;
  if (b2Body* b = BodyOf(*this)) b->SetLinearVelocity(ToB2(v));
}

float Rigidbody2D::angularVelocity() const {
  if (b2Body* b = BodyOf(*this)) return b->GetAngularVelocity() * kRadToDeg;
  return storedAngular;
}

void Rigidbody2D::setAngularVelocity(float degPerSecond) {
  storedAngular = degPerSecond;
  if (b2Body* b = BodyOf(*this)) b->SetAngularVelocity(degPerSecond * kDegToRad);
}

void Rigidbody2D::MovePosition(Vec2 p) {
  hasMove = true;
  movePos = p;
}

void Rigidbody2D::MoveRotation(float degrees) {
  hasMoveRot = true;
  moveRot = degrees;
}

void Rigidbody2D::AddForce(Vec2 force) { pendingForce += force; }

// --- colliders -----------------------------------------------------------------------------

Collider2D::Collider2D(const Collider2D& o)
    : Component(o),
      offset(o.offset),
      density(o.density),
      friction(o.friction),
      restitution(o.restitution),
      trigger_(o.trigger_) {}

Collider2D::~Collider2D() { RemoveFixtures(*this); }

void Collider2D::setTrigger(bool on) {
  trigger_ = on;
  b2Fixture* first = FixtureOf(*this);
  if (!first) return;
  for (b2Fixture* f = first->GetBody()->GetFixtureList(); f; f = f->GetNext())
    if (ColliderOf(f) == this) f->SetSensor(on);
}

void Collider2D::Describe(FieldList& f) {
  f.add("isTrigger", trigger_);
  f.add("offset", offset);
  f.add("density", density);
  f.add("friction", friction);
  f.add("restitution", restitution);
}

void CircleCollider2D::Describe(FieldList& f) {
  Collider2D::Describe(f);
  f.add("radius", radius);
}

void BoxCollider2D::Describe(FieldList& f) {
  Collider2D::Describe(f);
  f.add("size", size);
}

void PolygonCollider2D::Describe(FieldList& f) {
  Collider2D::Describe(f);
  f.add("points", points);
}

void EdgeCollider2D::Describe(FieldList& f) {
  Collider2D::Describe(f);
  f.add("points", points);
}

// --- the world -----------------------------------------------------------------------------

struct PhysicsWorld::Impl : public b2ContactListener {
  explicit Impl(PhysicsWorld& w) : owner(w), world(b2Vec2(0.0f, -9.81f)) {
    world.SetContactListener(this);
    world.SetAllowSleeping(false);  // a resting body must still meet triggers that come to it
  }

  // Edge colliders are several fixtures: their contacts are counted per collider pair so that
  // sliding from one segment to the next is not a new contact.
  struct PairTouch {
    Collider2D* a;
    Collider2D* b;
    int touching;
    uint64_t endedInStep;
  };

  void BeginContact(b2Contact* c) override {
    b2Fixture* fa = c->GetFixtureA();
    b2Fixture* fb = c->GetFixtureB();
    Collider2D* a = ColliderOf(fa);
    Collider2D* b = ColliderOf(fb);
    if (!a || !b) return;
    if (IsSegmented(fa, fb)) {
      PairTouch& p = pair(a, b);
      if (p.touching++ > 0 || p.endedInStep == stepIndex) return;
    }
    owner.contacts_.push_back({a, b, fa->IsSensor() || fb->IsSensor()});
  }

  void EndContact(b2Contact* c) override {
    b2Fixture* fa = c->GetFixtureA();
    b2Fixture* fb = c->GetFixtureB();
    if (!IsSegmented(fa, fb)) return;
    Collider2D* a = ColliderOf(fa);
    Collider2D* b = ColliderOf(fb);
    for (auto& p : pairs)
      if ((p.a == a && p.b == b) || (p.a == b && p.b == a)) {
        if (p.touching > 0 && --p.touching == 0) p.endedInStep = stepIndex;
        return;
      }
  }

  static bool IsSegmented(const b2Fixture* fa, const b2Fixture* fb) {
    return fa->GetType() == b2Shape::e_edge || fb->GetType() == b2Shape::e_edge;
  }

  PairTouch& pair(Collider2D* a, Collider2D* b) {
    for (auto& p : pairs)
      if ((p.a == a && p.b == b) || (p.a == b && p.b == a)) return p;
    pairs.push_back({a, b, 0, ~uint64_t{0}});
    return pairs.back();
  }

  // Forgets pairs that stopped touching before this step.
  void prunePairs() {
    size_t out = 0;
    for (size_t i = 0; i < pairs.size(); ++i)
      if (pairs[i].touching > 0) pairs[out++] = pairs[i];
    pairs.resize(out);
  }

  PhysicsWorld& owner;
  b2World world;
  std::vector<PairTouch> pairs;
  uint64_t stepIndex = 0;
  // Components already reported for bad settings (pooled objects attach again and again).
  std::vector<const Component*> warned;
  void warnOnce(const Component& c, const std::string& line) {
    for (auto* w : warned)
      if (w == &c) return;
    warned.push_back(&c);
    Report(line);
  }
};

namespace {

// Maps a point of the collider's object space into the body's frame (the body object's world
// position and rotation; bodies do not scale, so the chain's scale is applied to the shape).
struct ShapeFrame {
  GameObject* colObj;
  GameObject* bodyObj;
  Vec3 scale;
  Vec2 bodyPos;
  float bodyRot;

  ShapeFrame(GameObject& c, GameObject& b)
      : colObj(&c), bodyObj(&b), scale(c.transform().lossyScale()),
        bodyPos(b.transform().position().xy()), bodyRot(b.transform().rotation()) {}

  b2Vec2 map(Vec2 p) const {
    if (colObj == bodyObj) return {p.x * scale.x, p.y * scale.y};
    Vec2 w = colObj->transform().transformPoint(Vec3(p)).xy() - bodyPos;
    float r = -bodyRot * kDegToRad, cs = std::cos(r), sn = std::sin(r);
    return {w.x * cs - w.y * sn, w.x * sn + w.y * cs};
  }
  float maxScale() const { return std::max(std::fabs(scale.x), std::fabs(scale.y)); }
};

// Whether Box2D can build a convex polygon from these points (enough spread, no collinear set).
bool UsablePolygon(const b2Vec2* pts, int n) {
  float best = 0;
  for (int i = 0; i < n; ++i) {
    if (!std::isfinite(pts[i].x) || !std::isfinite(pts[i].y)) return false;
    for (int j = i + 1; j < n; ++j)
      for (int k = j + 1; k < n; ++k)
        best = std::max(best, std::fabs(b2Cross(pts[j] - pts[i], pts[k] - pts[i])));
  }
  return best > 1e-4f;
}

}  // namespace

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>(*this)) { contacts_.reserve(64); }

PhysicsWorld::~PhysicsWorld() {
  // Components may outlive the world (a scene frees its objects after its world): they must
  // not reach into it afterwards.
  b2World& w = impl_->world;
  w.SetContactListener(nullptr);
  for (b2Body* b = w.GetBodyList(); b; b = b->GetNext()) {
    if (Rigidbody2D* rb = RigidbodyOf(b)) {
      rb->storedVelocity = FromB2(b->GetLinearVelocity());
      rb->storedAngular = b->GetAngularVelocity() * kRadToDeg;
      rb->handle = nullptr;
    }
    for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext())
      if (Collider2D* c = ColliderOf(f)) c->handle = nullptr;
  }
}

void PhysicsWorld::attach(Rigidbody2D& rb) {
  b2Body* body = BodyOf(rb);
  Transform& t = rb.transform();
  Vec2 pos = t.position().xy();
  float angle = t.rotation() * kDegToRad;
  if (!Finite(pos) || !std::isfinite(angle)) {
    impl_->warnOnce(rb, "Rigidbody2D on '" + rb.gameObject().path() + "': position is not a number; placed at the origin");
    pos = {};
    angle = 0;
  }
  if (rb.bodyType != "dynamic" && rb.bodyType != "kinematic" && rb.bodyType != "static")
    impl_->warnOnce(rb, "Rigidbody2D on '" + rb.gameObject().path() + "': unknown bodyType \"" + rb.bodyType +
           "\"; it moves as \"dynamic\"");
  if (!body) {
    b2BodyDef def;
    def.type = ToB2(rb.type());
    def.position = ToB2(pos);
    def.angle = angle;
    def.linearVelocity = ToB2(rb.storedVelocity);
    def.angularVelocity = rb.storedAngular * kDegToRad;
    def.linearDamping = rb.linearDrag;
    def.angularDamping = rb.angularDrag;
    def.gravityScale = rb.gravityScale;
    def.fixedRotation = rb.fixedRotation;
    def.bullet = rb.bullet;
    def.userData.pointer = reinterpret_cast<uintptr_t>(&rb);
    body = impl_->world.CreateBody(&def);
    rb.handle = body;
  } else if (!body->IsEnabled()) {
    body->SetTransform(ToB2(pos), angle);
    body->SetEnabled(true);
  }
  t.dirty = false;
  rb.hasHistory = false;

  // Colliders of this object and of its body-less descendants that were attached before this
  // body (each onto a static body of its own) move onto it.
  struct Adopt {
    static void walk(PhysicsWorld& w, GameObject& o, const Rigidbody2D& rb) {
      if (o.getComponent<Rigidbody2D>() && o.getComponent<Rigidbody2D>() != &rb) return;
      for (auto& c : o.components())
        if (auto* col = dynamic_cast<Collider2D*>(c.get()); col && !col->removed())
          if (b2Fixture* f = FixtureOf(*col); f && !RigidbodyOf(f->GetBody())) {
            w.detach(*col);
            w.attach(*col);
          }
      for (GameObject* ch : o.children())
        if (ch->activeInHierarchy()) walk(w, *ch, rb);
    }
  };
  Adopt::walk(*this, rb.gameObject(), rb);
  FitMass(body, rb);
}

void PhysicsWorld::detach(Rigidbody2D& rb) {
  b2Body* body = BodyOf(rb);
  if (!body || !body->IsEnabled()) return;
  body->SetEnabled(false);
  rb.hasMove = rb.hasMoveRot = false;
  rb.pendingForce = {};
}

void PhysicsWorld::attach(Collider2D& col) {
  if (col.handle) return;
  GameObject& go = col.gameObject();
  Rigidbody2D* rb = OwningRigidbody(go);
  b2Body* body = nullptr;
  if (rb) {
    if (!BodyOf(*rb) || !BodyOf(*rb)->IsEnabled()) attach(*rb);
    body = BodyOf(*rb);
  } else {
    // Share the static body of another collider of this object, or make one.
    for (auto& c : go.components())
      if (auto* other = dynamic_cast<Collider2D*>(c.get()); other && other != &col && other->handle)
        if (!RigidbodyOf(FixtureOf(*other)->GetBody())) body = FixtureOf(*other)->GetBody();
  }
  GameObject& bodyObj = rb ? rb->gameObject() : go;
  ShapeFrame frame(go, bodyObj);

  b2FixtureDef def;
  def.density = col.density;
  def.friction = col.friction;
  def.restitution = col.restitution;
  def.isSensor = col.isTrigger();
  def.userData.pointer = reinterpret_cast<uintptr_t>(&col);

  b2CircleShape circle;
  b2PolygonShape polygon;
  b2EdgeShape edge;
  std::vector<b2EdgeShape> segments;
  const b2Shape* shape = nullptr;
  const char* problem = nullptr;

  if (auto* c = dynamic_cast<CircleCollider2D*>(&col)) {
    circle.m_p = frame.map(col.offset);
    circle.m_radius = c->radius * frame.maxScale();
    if (std::isfinite(circle.m_radius) && circle.m_radius > 0 && std::isfinite(circle.m_p.x) &&
        std::isfinite(circle.m_p.y))
      shape = &circle;
    else
      problem = "radius must be a positive number";
  } else if (auto* bx = dynamic_cast<BoxCollider2D*>(&col)) {
    Vec2 h = bx->size * 0.5f;
    b2Vec2 pts[4] = {frame.map(col.offset + Vec2{-h.x, -h.y}), frame.map(col.offset + Vec2{h.x, -h.y}),
                     frame.map(col.offset + Vec2{h.x, h.y}), frame.map(col.offset + Vec2{-h.x, h.y})};
    if (UsablePolygon(pts, 4)) {
      polygon.Set(pts, 4);
      shape = &polygon;
    } else {
      problem = "size must be positive in both directions";
    }
  } else if (auto* pg = dynamic_cast<PolygonCollider2D*>(&col)) {
    int n = static_cast<int>(pg->points.size());
    if (n < 3 || n > b2_maxPolygonVertices) {
      problem = "a polygon needs 3 to 8 points";
    } else {
      b2Vec2 pts[b2_maxPolygonVertices];
      for (int i = 0; i < n; ++i) pts[i] = frame.map(col.offset + pg->points[i]);
      if (UsablePolygon(pts, n)) {
        polygon.Set(pts, n);
        shape = &polygon;
      } else {
        problem = "the polygon's points are too close together or in a line";
      }
    }
  } else if (auto* ed = dynamic_cast<EdgeCollider2D*>(&col)) {
    for (size_t i = 0; i + 1 < ed->points.size(); ++i) {
      b2Vec2 a = frame.map(col.offset + ed->points[i]);
      b2Vec2 b = frame.map(col.offset + ed->points[i + 1]);
      if (!std::isfinite(a.x) || !std::isfinite(a.y) || !std::isfinite(b.x) || !std::isfinite(b.y))
        continue;
      if (b2DistanceSquared(a, b) <= b2_linearSlop * b2_linearSlop) continue;
      segments.emplace_back();
      segments.back().SetTwoSided(a, b);
    }
    if (segments.empty()) problem = "an edge needs two points apart";
  }

  if (!shape && segments.empty()) {
    impl_->warnOnce(col, std::string(col.typeName()) + " on '" + go.path() + "': " +
                             (problem ? problem : "unknown collider kind") +
                             "; it takes no part in physics");
    return;
  }
  if (!body) {
    b2BodyDef bd;
    bd.type = b2_staticBody;
    Vec2 p = go.transform().position().xy();
    float a = go.transform().rotation() * kDegToRad;
    bd.position = Finite(p) ? ToB2(p) : b2Vec2(0, 0);
    bd.angle = std::isfinite(a) ? a : 0.0f;
    body = impl_->world.CreateBody(&bd);
    go.transform().dirty = false;
  }
  b2Fixture* first = nullptr;
  if (shape) {
    def.shape = shape;
    first = body->CreateFixture(&def);
  } else {
    for (auto& s : segments) {
      def.shape = &s;
      b2Fixture* f = body->CreateFixture(&def);
      if (!first) first = f;
    }
  }
  col.handle = first;
  if (rb) FitMass(body, *rb);
}

void PhysicsWorld::detach(Collider2D& col) { RemoveFixtures(col); }

void PhysicsWorld::preStep() {
  for (b2Body* b = impl_->world.GetBodyList(); b; b = b->GetNext()) {
    if (!b->IsEnabled()) continue;
    Rigidbody2D* rb = RigidbodyOf(b);
    if (!rb) {
      // A collider's own static body follows its object when code moves it.
      b2Fixture* f = b->GetFixtureList();
      Collider2D* col = f ? ColliderOf(f) : nullptr;
      if (col && col->transform().dirty) {
        Transform& t = col->transform();
        b->SetTransform(ToB2(t.position().xy()), t.rotation() * kDegToRad);
        t.dirty = false;
      }
      continue;
    }
    b2BodyType type = ToB2(rb->type());
    bool refit = false;
    if (b->GetType() != type) {
      b->SetType(type);
      refit = true;
    }
    if (b->IsFixedRotation() != rb->fixedRotation) {
      b->SetFixedRotation(rb->fixedRotation);
      refit = true;
    }
    if (type == b2_dynamicBody && std::fabs(b->GetMass() - rb->mass) > 1e-6f * std::max(1.0f, rb->mass))
      refit = true;
    if (refit) FitMass(b, *rb);
    b->SetBullet(rb->bullet);
    b->SetGravityScale(rb->gravityScale);
    b->SetLinearDamping(rb->linearDrag);
    b->SetAngularDamping(rb->angularDrag);

    Transform& t = rb->transform();
    if (t.dirty) {
      b->SetTransform(ToB2(t.position().xy()), t.rotation() * kDegToRad);
      t.dirty = false;
    }
    if (rb->hasMove || rb->hasMoveRot) {
      b2Vec2 p = rb->hasMove ? ToB2(rb->movePos) : b->GetPosition();
      float a = rb->hasMoveRot ? rb->moveRot * kDegToRad : b->GetAngle();
      b->SetTransform(p, a);
      rb->hasMove = rb->hasMoveRot = false;
    }
    if (rb->pendingForce.x != 0 || rb->pendingForce.y != 0) {
      b->ApplyForceToCenter(ToB2(rb->pendingForce), true);
      rb->pendingForce = {};
    }
  }
}

void PhysicsWorld::step(float dt) {
  impl_->prunePairs();
  ++impl_->stepIndex;
  if (!(dt > 0) || !std::isfinite(dt)) return;
  impl_->world.Step(dt, 8, 3);
}

void PhysicsWorld::postStep() {
  for (b2Body* b = impl_->world.GetBodyList(); b; b = b->GetNext()) {
    Rigidbody2D* rb = RigidbodyOf(b);
    if (!rb || !b->IsEnabled() || b->GetType() == b2_staticBody) continue;
    Vec2 p = FromB2(b->GetPosition());
    float deg = b->GetAngle() * kRadToDeg;
    Transform& t = rb->transform();
    t.setPosition(Vec3(p, t.position().z));
    t.setRotation(deg);
    t.dirty = false;
    if (rb->hasHistory) {
      rb->prevPos = rb->currPos;
      rb->prevRot = rb->currRot;
    } else {
      rb->prevPos = p;
      rb->prevRot = deg;
      rb->hasHistory = true;
    }
    rb->currPos = p;
    rb->currRot = deg;
  }
}

namespace {

struct ContainsPoint : b2QueryCallback {
  b2Vec2 point;
  b2Fixture* found = nullptr;
  bool ReportFixture(b2Fixture* f) override {
    if (!f->TestPoint(point)) return true;
    found = f;
    return false;
  }
};

struct ClosestHit : b2RayCastCallback {
  b2Fixture* fixture = nullptr;
  b2Vec2 point;
  float fraction = 1;
  float ReportFixture(b2Fixture* f, const b2Vec2& p, const b2Vec2&, float frac) override {
    fixture = f;
    point = p;
    fraction = frac;
    return frac;
  }
};

RaycastHit MakeHit(b2Fixture* f, Vec2 point, float distance) {
  RaycastHit hit;
  hit.collider = ColliderOf(f);
  if (!hit.collider) return {};
  hit.object = &hit.collider->gameObject();
  hit.point = point;
  hit.distance = distance;
  return hit;
}

}  // namespace

RaycastHit PhysicsWorld::raycast(Vec2 origin, Vec2 dir, float distance) {
  Vec2 d = dir.normalized();
  if (!Finite(origin) || (d.x == 0 && d.y == 0) || !(distance > 0)) return {};
  if (distance > kMaxRayLength) distance = kMaxRayLength;

  // A ray that starts inside a collider meets it at once.
  ContainsPoint inside;
  inside.point = ToB2(origin);
  b2AABB box;
  box.lowerBound = inside.point - b2Vec2(b2_linearSlop, b2_linearSlop);
  box.upperBound = inside.point + b2Vec2(b2_linearSlop, b2_linearSlop);
  impl_->world.QueryAABB(&inside, box);
  if (inside.found) return MakeHit(inside.found, origin, 0);

  ClosestHit closest;
  b2Vec2 end = ToB2(origin + d * distance);
  impl_->world.RayCast(&closest, ToB2(origin), end);
  if (!closest.fixture) return {};
  return MakeHit(closest.fixture, FromB2(closest.point), closest.fraction * distance);
}

void PhysicsWorld::setGravity(Vec2 g) {
  if (Finite(g)) impl_->world.SetGravity(ToB2(g));
}

int PhysicsWorld::bodyCount() const {
  int n = 0;
  for (const b2Body* b = impl_->world.GetBodyList(); b; b = b->GetNext())
    if (b->IsEnabled()) ++n;
  return n;
}

namespace Physics2D {

RaycastHit Raycast(Vec2 origin, Vec2 dir, float distance) {
  if (!Runtime::hasCurrent() || !Runtime::current().hasScene()) return {};
  return Runtime::current().scene().physics().raycast(origin, dir, distance);
}

void setGravity(Vec2 g) {
  if (!Runtime::hasCurrent() || !Runtime::current().hasScene()) return;
  Runtime::current().scene().physics().setGravity(g);
}

}  // namespace Physics2D

}  // namespace ld
