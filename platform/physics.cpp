// The physics components and world on Box2D. Box2D stays inside this file (and the ray boxes it
// keeps): bodies and fixtures are reached through the opaque handles of Rigidbody2D and Collider2D.
//
// Bookkeeping:
//   - Rigidbody2D::handle_ is its b2Body (user data: the Rigidbody2D). A body is made on its first
//     attach and only disabled on detach, so it keeps its velocity while its object is inactive.
//   - Collider2D::handle_ is the first of its fixtures (user data of each: the Collider2D). An edge
//     collider makes one two-sided fixture per segment. Fixtures are made on attach and destroyed
//     on detach, so a child's collider can leave its ancestor's body while the ancestor stays.
//   - A collider with no body up its chain gets a static body for its object, shared by that
//     object's colliders (user data: none), destroyed with its last fixture.
//   - Box2D's own fixtures carry density 0: the body's mass is always set here from
//     Rigidbody2D::mass, with the colliders' densities only spreading it over the shapes.
//   - Rays read a flat copy of the colliders' boxes (ray_boxes.h), kept by the world's contact
//     listener: everything here that moves, adds or removes a body or fixture marks it stale.
//   - Each step is timed (two clock reads), for the benchmarks.
//
// Box2D asserts on bad numbers, so every value from game code or scene data is checked first:
// a bad one gets one log line per component and is replaced by a safe value.
#include "physics.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "object.h"
#include "physics_internal.h"
#include "ray_boxes.h"
#include "runtime.h"

namespace ld {

namespace {

constexpr float kMaxRayLength = 1e6f;

b2Vec2 ToB2(Vec2 v) { return {v.x, v.y}; }
Vec2 FromB2(const b2Vec2& v) { return {v.x, v.y}; }
bool Finite(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }
bool Finite(const b2Vec2& v) { return std::isfinite(v.x) && std::isfinite(v.y); }

b2Body* BodyOf(const Rigidbody2D& rb) { return static_cast<b2Body*>(PhysicsAccess::handle(rb)); }
b2Fixture* FixtureOf(const Collider2D& c) { return static_cast<b2Fixture*>(PhysicsAccess::handle(c)); }
// Box2D keeps a body's and a fixture's owner as an integer; it was stored from these very pointers.
Rigidbody2D* RigidbodyOf(b2Body* b) {
  return reinterpret_cast<Rigidbody2D*>(b->GetUserData().pointer);  // NOLINT(performance-no-int-to-ptr)
}
Collider2D* ColliderOf(b2Fixture* f) {
  return reinterpret_cast<Collider2D*>(f->GetUserData().pointer);  // NOLINT(performance-no-int-to-ptr)
}

void Report(const std::string& line) {
  if (Runtime::hasCurrent()) Runtime::current().log(line);
  else std::fprintf(stderr, "%s\n", line.c_str());
}

// The type a body type name stands for, or false (dynamic) for an unknown name. Runs for every
// body every step, so the length picks the one name worth comparing.
bool ParseBodyType(const std::string& name, BodyType& type) {
  type = BodyType::Dynamic;
  switch (name.size()) {
    case 7:
      return name == "dynamic";
    case 9:
      if (name != "kinematic") return false;
      type = BodyType::Kinematic;
      return true;
    case 6:
      if (name != "static") return false;
      type = BodyType::Static;
      return true;
    default:
      return false;
  }
}

b2BodyType ToB2(BodyType t) {
  switch (t) {
    case BodyType::Kinematic:
      return b2_kinematicBody;
    case BodyType::Static:
      return b2_staticBody;
    default:
      return b2_dynamicBody;
  }
}

// A non-negative number, or `fallback` (and `bad` set) for a negative or non-finite one.
float NonNegative(float v, float fallback, bool& bad) {
  if (std::isfinite(v) && v >= 0) return v;
  bad = true;
  return fallback;
}

// A Rigidbody2D's settings as Box2D may take them.
struct BodySettings {
  b2BodyType type;
  float mass, linearDamping, angularDamping, gravityScale;
  bool unknownType = false, badNumbers = false;

  explicit BodySettings(const Rigidbody2D& rb) {
    BodyType t;
    unknownType = !ParseBodyType(rb.bodyType, t);
    type = ToB2(t);
    linearDamping = NonNegative(rb.linearDrag, 0, badNumbers);
    angularDamping = NonNegative(rb.angularDrag, 0, badNumbers);
    gravityScale = std::isfinite(rb.gravityScale) ? rb.gravityScale : (badNumbers = true, 1.0f);
    mass = (std::isfinite(rb.mass) && rb.mass > 0) ? rb.mass : (badNumbers = true, 1.0f);
  }
  bool bad() const { return unknownType || badNumbers; }
  /// What was replaced, for the log.
  std::string problem(const Rigidbody2D& rb) const {
    if (unknownType) return "unknown bodyType \"" + rb.bodyType + "\"; it moves as \"dynamic\"";
    return "mass must be positive and drags not negative; defaults used";
  }
};

// The nearest Rigidbody2D on the object or up its chain of parents.
Rigidbody2D* OwningRigidbody(GameObject& go) {
  for (GameObject* o = &go; o; o = o->parent())
    if (auto* rb = o->getComponent<Rigidbody2D>()) return rb;
  return nullptr;
}

// How much of a body's mass a collider's shapes take: by density, a bad density counting as 0.
float Weight(const Collider2D& c) { return (std::isfinite(c.density) && c.density > 0) ? c.density : 0; }

// Gives a dynamic body the mass its Rigidbody2D asks for, spread over its shapes by their
// densities (all alike when every density is 0). Box2D refuses an inertia that rounds to zero
// about the centre, so such a body (a tiny shape far off its origin) simply does not turn.
void FitMass(b2Body* body, float mass) {
  if (body->GetType() != b2_dynamicBody) return;
  double total = 0, cx = 0, cy = 0, inertia = 0;
  for (int pass = 0; pass < 2 && total <= 0; ++pass) {
    total = cx = cy = inertia = 0;
    for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
      Collider2D* c = ColliderOf(f);
      float w = pass == 0 ? (c ? Weight(*c) : 0) : 1.0f;
      if (w <= 0) continue;
      b2MassData md;
      f->GetShape()->ComputeMass(&md, w);
      total += md.mass;
      cx += double(md.mass) * md.center.x;
      cy += double(md.mass) * md.center.y;
      inertia += md.I;
    }
  }
  b2MassData out;
  out.mass = mass;
  out.center.SetZero();
  out.I = 0;
  if (total > 0) {
    out.center.Set(float(cx / total), float(cy / total));
    double aboutCentre = (inertia - (cx * cx + cy * cy) / total) * (mass / total);
    if (aboutCentre > 0) {
      out.I = float(aboutCentre +
                    mass * (double(out.center.x) * out.center.x + double(out.center.y) * out.center.y));
      if (!(out.I - out.mass * b2Dot(out.center, out.center) > 0)) out.I = 0;
    }
  }
  body->SetMassData(&out);
}

void FitMass(b2Body* body, const Rigidbody2D& rb) { FitMass(body, BodySettings(rb).mass); }

// A world's contact listener, which also keeps the collider boxes its rays read: whatever
// changes a world reaches its listener through the world alone.
struct ListenerWithRays : b2ContactListener {
  RayBoxes rays;
};

// Marks the boxes that the world's rays read as stale; any time.
void ForgetRayBoxes(b2World& world) {
  if (b2ContactListener* l = world.GetContactManager().m_contactListener)
    static_cast<ListenerWithRays*>(l)->rays.forget();
}

// Destroys the collider's fixtures, and its object's own static body once that is empty.
void RemoveFixtures(Collider2D& col) {
  b2Fixture* first = FixtureOf(col);
  if (!first) return;
  PhysicsAccess::setHandle(col, nullptr);
  b2Body* body = first->GetBody();
  ForgetRayBoxes(*body->GetWorld());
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

void Rigidbody2D::describe(FieldList& f) {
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
    if (Collider2D* c = ColliderOf(f)) PhysicsAccess::setHandle(*c, nullptr);
  handle_ = nullptr;
  ForgetRayBoxes(*body->GetWorld());
  body->GetWorld()->DestroyBody(body);
}

BodyType Rigidbody2D::type() const {
  BodyType t;
  ParseBodyType(bodyType, t);
  return t;
}

Vec2 Rigidbody2D::position() const { return owner_ ? transform().position().xy() : Vec2{}; }

float Rigidbody2D::rotation() const { return owner_ ? transform().rotation() : 0.0f; }

Vec2 Rigidbody2D::velocity() const {
  if (b2Body* b = BodyOf(*this)) return FromB2(b->GetLinearVelocity());
  return storedVelocity_;
}

// A non-finite velocity is kept out of the body; the world reports and drops it before the step.
void Rigidbody2D::setVelocity(Vec2 v) {
  storedVelocity_ = v;
  if (b2Body* b = BodyOf(*this); b && Finite(v)) b->SetLinearVelocity(ToB2(v));
}

float Rigidbody2D::angularVelocity() const {
  if (b2Body* b = BodyOf(*this)) return b->GetAngularVelocity() * kRadToDeg;
  return storedAngular_;
}

void Rigidbody2D::setAngularVelocity(float degPerSecond) {
  storedAngular_ = degPerSecond;
  if (b2Body* b = BodyOf(*this); b && std::isfinite(degPerSecond))
    b->SetAngularVelocity(degPerSecond * kDegToRad);
}

void Rigidbody2D::movePosition(Vec2 p) {
  hasMove_ = true;
  movePos_ = p;
}

void Rigidbody2D::moveRotation(float degrees) {
  hasMoveRot_ = true;
  moveRot_ = degrees;
}

void Rigidbody2D::addForce(Vec2 force) { pendingForce_ += force; }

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

void Collider2D::describe(FieldList& f) {
  f.add("isTrigger", trigger_);
  f.add("offset", offset);
  f.add("density", density);
  f.add("friction", friction);
  f.add("restitution", restitution);
}

void CircleCollider2D::describe(FieldList& f) {
  Collider2D::describe(f);
  f.add("radius", radius);
}

void BoxCollider2D::describe(FieldList& f) {
  Collider2D::describe(f);
  f.add("size", size);
}

void PolygonCollider2D::describe(FieldList& f) {
  Collider2D::describe(f);
  f.add("points", points);
}

void EdgeCollider2D::describe(FieldList& f) {
  Collider2D::describe(f);
  f.add("points", points);
}

// --- the world -----------------------------------------------------------------------------

// Box2D grows its pools the first time play is busier than ever before, in the middle of play:
// the broad-phase tree's nodes, its move and pair buffers and the block allocator's chunks.
// They are grown here instead, while the world holds nothing, and the world is left as a fresh
// one: no body, proxy or contact remains and every later proxy gets the id it would have had
// (a proxy's id decides which fixture of a new pair is A, and so the runs). Room for 256 bodies
// and proxies, 1,024 contacts and 1,369 pairs found in one step; the busiest play measured has
// 200 bodies, 161 proxies, 864 contacts and up to 609 pairs in a step.
void GrowPoolsAhead(b2World& world) {
  constexpr int kBodies = 256, kContacts = 1024;
  // A tree of n proxies has 2n - 1 nodes, so one proxy over half the room doubles the pool to
  // it. The tree frees a proxy's node after its parent's and reuses nodes last in, first out, so
  // removing the row newest first (as a body drops its fixtures) gives the row's ids back in the
  // order a new tree hands them out. Circles in a row, each overlapping eight neighbours on a
  // side, leave even the parents' nodes in that order.
  b2BodyDef def;
  def.type = b2_staticBody;
  b2Body* row = world.CreateBody(&def);
  b2CircleShape circle;
  circle.m_radius = 1;
  b2FixtureDef fixture;
  fixture.shape = &circle;
  for (int i = 0; i <= kBodies / 2; ++i) {
    circle.m_p.Set(0.25f * float(i), 0);
    row->CreateFixture(&fixture);
  }
  world.Step(0, 1, 1);  // pairs the row up (no contacts: one body) and empties the move buffer
  world.DestroyBody(row);

  // Blocks freed go to the allocator's free lists and stay there; addresses decide nothing.
  struct Kind {
    int32 size, count;
  };
  const Kind kinds[] = {{sizeof(b2Body), kBodies},         {sizeof(b2Fixture), kBodies},
                        {sizeof(b2FixtureProxy), kBodies}, {sizeof(b2CircleShape), kBodies},
                        {sizeof(b2PolygonShape), kBodies}, {sizeof(b2Contact), kContacts}};
  b2BlockAllocator* blocks = world.GetContactManager().m_allocator;
  std::vector<std::pair<void*, int32>> held;
  held.reserve(5 * kBodies + kContacts);
  for (const Kind& k : kinds)
    for (int i = 0; i < k.count; ++i) held.emplace_back(blocks->Allocate(k.size), k.size);
  for (auto [block, size] : held) blocks->Free(block, size);
}

struct PhysicsWorld::Impl : public ListenerWithRays {
  explicit Impl(PhysicsWorld& w) : owner(w), world(b2Vec2(0.0f, -9.81f)) {
    GrowPoolsAhead(world);
    world.SetContactListener(this);
    world.SetAllowSleeping(false);  // a resting body must still meet triggers that come to it
  }

  // Edge colliders are several fixtures: their contacts are counted per collider pair so that
  // rolling from one segment onto the next is not a new contact.
  struct PairTouch {
    Collider2D* a;
    Collider2D* b;
    int touching;
    uint64_t endedInStep;
  };

  // Only collects: nothing in the world may change while it steps.
  void BeginContact(b2Contact* c) override {
    b2Fixture* fa = c->GetFixtureA();
    b2Fixture* fb = c->GetFixtureB();
    Collider2D* a = ColliderOf(fa);
    Collider2D* b = ColliderOf(fb);
    if (!a || !b) return;
    if (Segmented(fa, fb)) {
      PairTouch& p = pair(a, b);
      if (p.touching++ > 0 || p.endedInStep == stepIndex) return;
    }
    owner.contacts_.push_back({a, b, fa->IsSensor() || fb->IsSensor()});
  }

  // Also called while fixtures are destroyed: touches no collider, only compares pointers.
  void EndContact(b2Contact* c) override {
    b2Fixture* fa = c->GetFixtureA();
    b2Fixture* fb = c->GetFixtureB();
    if (!Segmented(fa, fb)) return;
    Collider2D* a = ColliderOf(fa);
    Collider2D* b = ColliderOf(fb);
    for (auto& p : pairs)
      if ((p.a == a && p.b == b) || (p.a == b && p.b == a)) {
        if (p.touching > 0 && --p.touching == 0) p.endedInStep = stepIndex;
        return;
      }
  }

  static bool Segmented(const b2Fixture* fa, const b2Fixture* fb) {
    return fa->GetType() == b2Shape::e_edge || fb->GetType() == b2Shape::e_edge;
  }

  PairTouch& pair(Collider2D* a, Collider2D* b) {
    for (auto& p : pairs)
      if ((p.a == a && p.b == b) || (p.a == b && p.b == a)) return p;
    pairs.push_back({a, b, 0, ~uint64_t{0}});
    return pairs.back();
  }

  // Forgets the pairs that stopped touching before this step.
  void prunePairs() {
    size_t out = 0;
    for (size_t i = 0; i < pairs.size(); ++i)
      if (pairs[i].touching > 0) pairs[out++] = pairs[i];
    pairs.resize(out);
  }

  // Reports bad settings once per component (pooled objects attach again and again).
  bool warned(const Component& c) const {
    return std::find(warnedOf.begin(), warnedOf.end(), &c) != warnedOf.end();
  }
  void warnOnce(const Component& c, const std::string& what) {
    if (warned(c)) return;
    warnedOf.push_back(&c);
    Report(std::string(c.typeName()) + " on '" + c.gameObject().path() + "': " + what);
  }

  // Applies the body's settings that code or scripts may have changed since the last step.
  void sync(b2Body* b, Rigidbody2D& rb) {
    BodySettings s(rb);
    if (s.bad() && !warned(rb)) warnOnce(rb, s.problem(rb));
    bool refit = false;
    if (b->GetType() != s.type) {
      b->SetType(s.type);
      refit = true;
    }
    if (b->IsFixedRotation() != rb.fixedRotation) {
      b->SetFixedRotation(rb.fixedRotation);
      refit = true;
    }
    if (s.type == b2_dynamicBody && b->GetMass() != s.mass) refit = true;
    if (refit) FitMass(b, s.mass);
    b->SetBullet(rb.bullet);
    b->SetGravityScale(s.gravityScale);
    b->SetLinearDamping(s.linearDamping);
    b->SetAngularDamping(s.angularDamping);
    if (!Finite(rb.storedVelocity_) || !std::isfinite(rb.storedAngular_)) {
      warnOnce(rb, "velocity is not a number; ignored");
      if (!Finite(rb.storedVelocity_)) rb.storedVelocity_ = {};
      if (!std::isfinite(rb.storedAngular_)) rb.storedAngular_ = 0;
    }
  }

  // The transform's place as a body pose, or false (reported) when it is not a number.
  bool pose(const Component& c, b2Vec2& p, float& angle) {
    const Transform& t = c.transform();
    b2Vec2 at = ToB2(t.position().xy());
    float turn = t.rotation() * kDegToRad;
    if (!Finite(at) || !std::isfinite(turn)) {
      warnOnce(c, "position or rotation is not a number; the body stays where it was");
      return false;
    }
    p = at;
    angle = turn;
    return true;
  }

  PhysicsWorld& owner;
  b2World world;
  std::vector<PairTouch> pairs;
  uint64_t stepIndex = 0;
  std::vector<const Component*> warnedOf;
};

namespace {

// Maps a point of the collider's object space into the body's frame (the body object's world
// position and rotation; bodies do not scale, so the chain's scale goes into the shape).
struct ShapeFrame {
  GameObject* colObj;
  GameObject* bodyObj;
  Vec3 scale;
  Vec2 bodyPos;
  float bodyRot;

  ShapeFrame(GameObject& c, GameObject& b)
      : colObj(&c),
        bodyObj(&b),
        scale(c.transform().lossyScale()),
        bodyPos(b.transform().position().xy()),
        bodyRot(b.transform().rotation()) {}

  b2Vec2 map(Vec2 p) const {
    if (colObj == bodyObj) return {p.x * scale.x, p.y * scale.y};
    Vec2 w = colObj->transform().transformPoint(Vec3(p)).xy() - bodyPos;
    float r = -bodyRot * kDegToRad, cs = std::cos(r), sn = std::sin(r);
    return {w.x * cs - w.y * sn, w.x * sn + w.y * cs};
  }
  float maxScale() const { return std::max(std::fabs(scale.x), std::fabs(scale.y)); }
};

// Whether Box2D can make a convex polygon of these points: it merges points closer than half a
// slop and needs three of the rest to span an area.
bool UsablePolygon(const b2Vec2* pts, int n) {
  b2Vec2 kept[b2_maxPolygonVertices];
  int k = 0;
  const float weld = 0.5f * b2_linearSlop;
  for (int i = 0; i < n; ++i) {
    if (!Finite(pts[i])) return false;
    bool unique = true;
    for (int j = 0; j < k && unique; ++j) unique = b2DistanceSquared(pts[i], kept[j]) >= weld * weld;
    if (unique) kept[k++] = pts[i];
  }
  float best = 0;
  for (int i = 0; i < k; ++i)
    for (int j = i + 1; j < k; ++j)
      for (int m = j + 1; m < k; ++m)
        best = std::max(best, std::fabs(b2Cross(kept[j] - kept[i], kept[m] - kept[i])));
  return best > 1e-4f;
}

// The shapes of one collider in its body's frame; `problem` says why there are none.
struct ColliderShapes {
  b2CircleShape circle;
  b2PolygonShape polygon;
  std::vector<b2EdgeShape> segments;
  const b2Shape* single = nullptr;
  const char* problem = nullptr;

  ColliderShapes(const Collider2D& col, const ShapeFrame& frame) {
    Vec2 o = col.offset;
    if (auto* c = dynamic_cast<const CircleCollider2D*>(&col)) {
      circle.m_p = frame.map(o);
      circle.m_radius = c->radius * frame.maxScale();
      if (std::isfinite(circle.m_radius) && circle.m_radius > 0 && Finite(circle.m_p)) single = &circle;
      else problem = "radius must be a positive number";
    } else if (auto* bx = dynamic_cast<const BoxCollider2D*>(&col)) {
      Vec2 h = bx->size * 0.5f;
      b2Vec2 pts[4] = {frame.map(o + Vec2{-h.x, -h.y}), frame.map(o + Vec2{h.x, -h.y}),
                       frame.map(o + Vec2{h.x, h.y}), frame.map(o + Vec2{-h.x, h.y})};
      if (!UsablePolygon(pts, 4)) {
        problem = "size must be positive in both directions";
        return;
      }
      polygon.Set(pts, 4);
      single = &polygon;
    } else if (auto* pg = dynamic_cast<const PolygonCollider2D*>(&col)) {
      int n = static_cast<int>(pg->points.size());
      b2Vec2 pts[b2_maxPolygonVertices];
      if (n < 3 || n > b2_maxPolygonVertices) {
        problem = "a polygon needs 3 to 8 points";
        return;
      }
      for (int i = 0; i < n; ++i) pts[i] = frame.map(o + pg->points[i]);
      if (!UsablePolygon(pts, n)) {
        problem = "the polygon's points are too close together or in a line";
        return;
      }
      polygon.Set(pts, n);
      single = &polygon;
    } else if (auto* ed = dynamic_cast<const EdgeCollider2D*>(&col)) {
      for (size_t i = 0; i + 1 < ed->points.size(); ++i) {
        b2Vec2 a = frame.map(o + ed->points[i]), b = frame.map(o + ed->points[i + 1]);
        if (!Finite(a) || !Finite(b) || b2DistanceSquared(a, b) <= b2_linearSlop * b2_linearSlop) continue;
        segments.emplace_back();
        segments.back().SetTwoSided(a, b);
      }
      if (segments.empty()) problem = "an edge needs two points apart";
    } else {
      problem = "unknown collider kind";
    }
  }
  bool empty() const { return !single && segments.empty(); }
};

// Colliders of `o` and of its body-less descendants that were attached before `rb` (onto a
// static body of their own, as when a body is added in play) move onto it.
void AdoptColliders(PhysicsWorld& w, GameObject& o, const Rigidbody2D& rb) {
  if (auto* own = o.getComponent<Rigidbody2D>(); own && own != &rb) return;
  for (auto& c : o.components())
    if (auto* col = dynamic_cast<Collider2D*>(c.get()); col && !col->removed())
      if (b2Fixture* f = FixtureOf(*col); f && !RigidbodyOf(f->GetBody())) {
        w.detach(*col);
        w.attach(*col);
      }
  for (GameObject* ch : o.children())
    if (ch->activeInHierarchy()) AdoptColliders(w, *ch, rb);
}

}  // namespace

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>(*this)) { contacts_.reserve(1024); }

PhysicsWorld::~PhysicsWorld() {
  // Components may outlive the world: they must not reach into it afterwards.
  b2World& w = impl_->world;
  w.SetContactListener(nullptr);
  for (b2Body* b = w.GetBodyList(); b; b = b->GetNext()) {
    if (Rigidbody2D* rb = RigidbodyOf(b)) {
      rb->storedVelocity_ = FromB2(b->GetLinearVelocity());
      rb->storedAngular_ = b->GetAngularVelocity() * kRadToDeg;
      rb->handle_ = nullptr;
    }
    for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext())
      if (Collider2D* c = ColliderOf(f)) c->handle_ = nullptr;
  }
}

void PhysicsWorld::attach(Rigidbody2D& rb) {
  b2Body* body = BodyOf(rb);
  if (body && body->IsEnabled()) return;
  impl_->rays.forget();
  b2Vec2 pos(0, 0);
  float angle = 0;
  bool placed = impl_->pose(rb, pos, angle);
  if (!body) {
    BodySettings s(rb);
    if (s.bad()) impl_->warnOnce(rb, s.problem(rb));
    b2BodyDef def;
    def.type = s.type;
    def.position = placed ? pos : b2Vec2(0, 0);
    def.angle = placed ? angle : 0;
    if (Finite(rb.storedVelocity_)) def.linearVelocity = ToB2(rb.storedVelocity_);
    if (std::isfinite(rb.storedAngular_)) def.angularVelocity = rb.storedAngular_ * kDegToRad;
    def.linearDamping = s.linearDamping;
    def.angularDamping = s.angularDamping;
    def.gravityScale = s.gravityScale;
    def.fixedRotation = rb.fixedRotation;
    def.bullet = rb.bullet;
    def.allowSleep = false;
    def.userData.pointer = reinterpret_cast<uintptr_t>(&rb);
    body = impl_->world.CreateBody(&def);
    rb.handle_ = body;
  } else {
    if (placed) body->SetTransform(pos, angle);
    body->SetEnabled(true);
  }
  rb.transform().dirty_ = false;
  rb.history_.valid = false;

  AdoptColliders(*this, rb.gameObject(), rb);
  FitMass(body, rb);
}

void PhysicsWorld::detach(Rigidbody2D& rb) {
  b2Body* body = BodyOf(rb);
  if (!body || !body->IsEnabled()) return;
  impl_->rays.forget();
  body->SetEnabled(false);
  // Requests made for a step the body no longer takes part in are dropped with it.
  rb.hasMove_ = rb.hasMoveRot_ = false;
  rb.pendingForce_ = {};
}

void PhysicsWorld::attach(Collider2D& col) {
  if (col.handle_) return;
  impl_->rays.forget();
  GameObject& go = col.gameObject();
  Rigidbody2D* rb = OwningRigidbody(go);
  b2Body* body = nullptr;
  if (rb) {
    if (!BodyOf(*rb) || !BodyOf(*rb)->IsEnabled()) attach(*rb);
    body = BodyOf(*rb);
  } else {
    for (auto& c : go.components())
      if (auto* other = dynamic_cast<Collider2D*>(c.get()); other && other != &col && other->handle_)
        if (b2Body* b = FixtureOf(*other)->GetBody(); !RigidbodyOf(b)) body = b;
  }

  ColliderShapes shapes(col, ShapeFrame(go, rb ? rb->gameObject() : go));
  if (shapes.empty()) {
    impl_->warnOnce(col, std::string(shapes.problem) + "; it takes no part in physics");
    return;
  }
  bool badMaterial = false;
  b2FixtureDef def;
  def.density = 0;  // see FitMass
  def.friction = NonNegative(col.friction, 0.2f, badMaterial);
  def.restitution = NonNegative(col.restitution, 0, badMaterial);
  if (!std::isfinite(col.density) || col.density < 0) badMaterial = true;
  if (badMaterial)
    impl_->warnOnce(col, "density, friction and restitution must not be negative; defaults used");
  def.isSensor = col.isTrigger();
  def.userData.pointer = reinterpret_cast<uintptr_t>(&col);

  if (!body) {
    b2BodyDef bd;
    bd.type = b2_staticBody;
    impl_->pose(col, bd.position, bd.angle);
    body = impl_->world.CreateBody(&bd);
    go.transform().dirty_ = false;
  }
  b2Fixture* first = nullptr;
  if (shapes.single) {
    def.shape = shapes.single;
    first = body->CreateFixture(&def);
  }
  for (auto& s : shapes.segments) {
    def.shape = &s;
    b2Fixture* f = body->CreateFixture(&def);
    if (!first) first = f;
  }
  col.handle_ = first;
  if (rb) FitMass(body, *rb);
}

void PhysicsWorld::detach(Collider2D& col) { RemoveFixtures(col); }

void PhysicsWorld::preStep() {
  Impl& im = *impl_;
  im.rays.forget();  // bodies are placed where code put them
  for (b2Body* b = im.world.GetBodyList(); b; b = b->GetNext()) {
    if (!b->IsEnabled()) continue;
    // The trigger flag is a described field too: a script or the scene tools may set it directly.
    for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext())
      if (Collider2D* c = ColliderOf(f); c && f->IsSensor() != c->isTrigger()) f->SetSensor(c->isTrigger());
    b2Vec2 p;
    float a;
    Rigidbody2D* rb = RigidbodyOf(b);
    if (!rb) {
      // A body-less collider's static body follows its object when code moves it.
      b2Fixture* f = b->GetFixtureList();
      Collider2D* col = f ? ColliderOf(f) : nullptr;
      if (col && col->transform().dirty_) {
        if (im.pose(*col, p, a)) b->SetTransform(p, a);
        col->transform().dirty_ = false;
      }
      continue;
    }
    im.sync(b, *rb);
    Transform& t = rb->transform();
    if (t.dirty_) {
      if (im.pose(*rb, p, a)) b->SetTransform(p, a);
      t.dirty_ = false;
    }
    if (rb->hasMove_ || rb->hasMoveRot_) {
      p = rb->hasMove_ ? ToB2(rb->movePos_) : b->GetPosition();
      a = rb->hasMoveRot_ ? rb->moveRot_ * kDegToRad : b->GetAngle();
      if (Finite(p) && std::isfinite(a)) b->SetTransform(p, a);
      else im.warnOnce(*rb, "move request is not a number; ignored");
      rb->hasMove_ = rb->hasMoveRot_ = false;
    }
    if (rb->pendingForce_.x != 0 || rb->pendingForce_.y != 0) {
      if (Finite(rb->pendingForce_)) b->ApplyForceToCenter(ToB2(rb->pendingForce_), true);
      else im.warnOnce(*rb, "force is not a number; ignored");
      rb->pendingForce_ = {};
    }
  }
}

void PhysicsWorld::step(float dt) {
  impl_->prunePairs();
  ++impl_->stepIndex;
  if (!(dt > 0) || !std::isfinite(dt)) return;
  const auto t0 = std::chrono::steady_clock::now();
  impl_->world.Step(dt, 8, 3);
  lastStepSeconds_ = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  impl_->rays.forget();
}

void PhysicsWorld::postStep() {
  for (b2Body* b = impl_->world.GetBodyList(); b; b = b->GetNext()) {
    Rigidbody2D* rb = RigidbodyOf(b);
    if (!rb || !b->IsEnabled() || b->GetType() == b2_staticBody) continue;
    Vec2 p = FromB2(b->GetPosition());
    float deg = b->GetAngle() * kRadToDeg;
    rb->transform().takeBodyPose(p, deg);
    Rigidbody2D::StepHistory& h = rb->history_;
    h.prevPos = h.valid ? h.currPos : p;
    h.prevRot = h.valid ? h.currRot : deg;
    h.currPos = p;
    h.currRot = deg;
    h.valid = true;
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

// One walk of the broad-phase tree answers both of a ray's questions: the first collider (in the
// tree's order) that holds the origin, or else the nearest one the ray meets. The walk is the one
// a point query of the origin makes, widened: a collider holding the origin lies inside its
// proxy's fat box with a margin of the tree's box extension, as does every ancestor box, so the
// shrinking segment box and the separating axis never cut such a box off. Colliders holding the
// origin are therefore met in the point query's order, and until one is met the walk is exactly
// a plain closest-hit ray cast (the point test changes nothing).
struct RayWalk {
  const b2BroadPhase* broadPhase;
  b2Fixture* inside = nullptr;
  b2Fixture* closest = nullptr;
  b2Vec2 point{};
  float fraction = 1;

  float RayCastCallback(const b2RayCastInput& input, int32 proxyId) {
    const auto* proxy = static_cast<const b2FixtureProxy*>(broadPhase->GetUserData(proxyId));
    b2Fixture* f = proxy->fixture;
    if (f->TestPoint(input.p1)) {
      inside = f;
      return 0;  // ends the walk
    }
    b2RayCastOutput out;
    if (!f->RayCast(&out, input, proxy->childIndex)) return input.maxFraction;
    closest = f;
    fraction = out.fraction;
    point = (1.0f - fraction) * input.p1 + fraction * input.p2;
    return fraction;  // only nearer hits from here on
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
  if (!Finite(origin) || !Finite(d) || (d.x == 0 && d.y == 0) || !(distance > 0)) return {};
  if (distance > kMaxRayLength) distance = kMaxRayLength;

  b2Vec2 start = ToB2(origin), end = ToB2(origin + d * distance);
  if (b2DistanceSquared(start, end) <= 0) {
    // Too short to walk as a ray: only a collider holding the origin can be met.
    ContainsPoint inside;
    inside.point = start;
    b2AABB box;
    box.lowerBound = start - b2Vec2(b2_linearSlop, b2_linearSlop);
    box.upperBound = start + b2Vec2(b2_linearSlop, b2_linearSlop);
    impl_->world.QueryAABB(&inside, box);
    return inside.found ? MakeHit(inside.found, origin, 0) : RaycastHit{};
  }
  // The colliders' flat boxes answer most rays; the tree is walked only where its order decides.
  const RayBoxesHit quick = impl_->rays.cast(impl_->world, start, end);
  if (quick.plain) {
    if (quick.inside) return MakeHit(quick.inside, origin, 0);
    if (!quick.closest) return {};
    const float f = quick.fraction;
    return MakeHit(quick.closest, FromB2((1.0f - f) * start + f * end), f * distance);
  }
  const b2BroadPhase& tree = impl_->world.GetContactManager().m_broadPhase;
  RayWalk walk{&tree};
  b2RayCastInput input;
  input.p1 = start;
  input.p2 = end;
  input.maxFraction = 1;
  tree.RayCast(&walk, input);
  // A ray that starts inside a collider meets it at once.
  if (walk.inside) return MakeHit(walk.inside, origin, 0);
  if (!walk.closest) return {};
  return MakeHit(walk.closest, FromB2(walk.point), walk.fraction * distance);
}

void PhysicsWorld::setGravity(Vec2 g) {
  if (Finite(g)) impl_->world.SetGravity(ToB2(g));
  else Report("Physics2D: gravity is not a number; ignored");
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
