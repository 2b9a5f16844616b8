// Transforms, activation and the component list of scene objects.
#include "object.h"

#include "physics.h"
#include "render.h"
#include "routine_scheduler.h"
#include "runtime.h"
#include "scene.h"

namespace ld {

namespace {

// Counter-clockwise for positive degrees: (1, 0) turned by 90 becomes (0, 1).
Vec2 Rotate(Vec2 v, float degrees) {
  float r = degrees * kDegToRad, c = std::cos(r), s = std::sin(r);
  return {v.x * c - v.y * s, v.x * s + v.y * c};
}

// An axis scaled to zero has no inverse, so its local coordinate becomes 0 instead of an infinity
// or NaN that would spread to the children.
float SafeDiv(float v, float d) { return std::fabs(d) < 1e-12f ? 0.0f : v / d; }

}  // namespace

// --- Transform ------------------------------------------------------------------------------

Vec3 Transform::position() const {
  // Nothing is cached: transformPoint asks the parent for its own position, so each call climbs to
  // the root and costs more the deeper the object sits.
  const GameObject* p = owner_ ? owner_->parent() : nullptr;
  return p ? p->transform().transformPoint(localPos_) : localPos_;
}

void Transform::setPosition(Vec3 world) {
  const GameObject* p = owner_ ? owner_->parent() : nullptr;
  if (!p) {
    setLocalPosition(world);
    return;
  }
  // Undoes transformPoint in reverse order: subtract the origin, turn back, divide by scale. With
  // a parent at (10, 0), rotated 90 and scaled by 2, world (10, 4) gives the offset (0, 4), turned
  // back to (4, 0), and so local (2, 0).
  const Transform& pt = p->transform();
  Vec3 origin = pt.position();
  Vec3 scale = pt.lossyScale();
  Vec2 d = Rotate(Vec2{world.x - origin.x, world.y - origin.y}, -pt.rotation());
  setLocalPosition({SafeDiv(d.x, scale.x), SafeDiv(d.y, scale.y), SafeDiv(world.z - origin.z, scale.z)});
}

float Transform::rotation() const {
  const GameObject* p = owner_ ? owner_->parent() : nullptr;
  return p ? p->transform().rotation() + localRot_ : localRot_;
}

void Transform::setRotation(float degrees) {
  const GameObject* p = owner_ ? owner_->parent() : nullptr;
  setLocalRotation(p ? degrees - p->transform().rotation() : degrees);
}

void Transform::setLocalPosition(Vec3 p) {
  localPos_ = p;
  markDirty();
}

void Transform::setLocalRotation(float degrees) {
  localRot_ = degrees;
  markDirty();
}

Vec3 Transform::lossyScale() const {
  const GameObject* p = owner_ ? owner_->parent() : nullptr;
  if (!p) return localScale_;
  Vec3 ps = p->transform().lossyScale();
  // Scales multiply axis by axis and ignore rotation, so a turned child under an unevenly scaled
  // parent is not sheared.
  return {ps.x * localScale_.x, ps.y * localScale_.y, ps.z * localScale_.z};
}

void Transform::setUp(Vec2 dir) {
  // A zero vector has no direction, so the present rotation stays.
  if (dir.x == 0 && dir.y == 0) return;
  // The inverse of UpFromRotation, for a vector of any length: (-1, 0) gives atan2(1, 0), which is
  // 90 degrees.
  setRotation(std::atan2(-dir.x, dir.y) * kRadToDeg);
}

Vec3 Transform::transformPoint(Vec3 local) const {
  Vec3 origin = position();
  Vec3 s = lossyScale();
  // Scale comes before rotation, so it acts along the parent's own axes; z is only scaled and
  // shifted.
  Vec2 d = Rotate(Vec2{local.x * s.x, local.y * s.y}, rotation());
  return {origin.x + d.x, origin.y + d.y, origin.z + local.z * s.z};
}

void Transform::markDirty() {
  // Children move with their parent, so their bodies need the new place too.
  dirty_ = true;
  if (owner_)
    for (auto* c : owner_->children()) c->transform().markDirty();
}

void Transform::takeBodyPose(Vec2 p, float degrees) {
  // Runs for every body after every step: most are top-level objects, whose world place is their
  // local one, so they skip the conversion and tell their children once.
  if (owner_ && owner_->parent()) {
    // Bodies know no depth, so the present world z is passed back in.
    setPosition(Vec3(p, position().z));
    setRotation(degrees);
  } else {
    localPos_ = Vec3(p, localPos_.z);
    localRot_ = degrees;
    markDirty();
  }
  // Must come last, since both branches set the flag through markDirty. The pose came from the
  // body itself; the children keep their flags.
  dirty_ = false;
}

// --- GameObject -----------------------------------------------------------------------------

GameObject::GameObject(std::string n) : name(std::move(n)) { transform_.owner_ = this; }

// Components go while the object's other members still exist, because members are destroyed only
// after this body ends.
GameObject::~GameObject() { components_.clear(); }

void GameObject::setActive(bool on) {
  if (activeSelf_ == on) return;
  activeSelf_ = on;
  sync();
}

void GameObject::sync() {
  bool want = scene_ && scene_->started() && !isTemplate_ && !destroyed_ && activeInHierarchy();
  // Repeated calls do nothing, so hooks and parents may call sync freely.
  if (want == live_) return;
  // Tag lookups made by the hooks below must see objects that are active but not live yet.
  const Scene::Transition during(scene_);
  if (want) goLive();
  else goDormant();
}

void GameObject::runCreate() {
  for (std::size_t i = 0; i < components_.size(); ++i) {
    auto* b = As<Behaviour>(components_[i].get());
    if (!b || b->removed_ || b->created_) continue;
    // Set before the hook, so that a nested pass, or goLive later, does not create it a second
    // time.
    b->created_ = true;
    b->onCreate();
  }
}

void GameObject::goLive() {
  // Set before any hook runs: a hook that switches the object off then reaches goDormant through
  // sync.
  live_ = true;
  if (scene_) scene_->enlist(*this);
  attachPhysics();
  // Indexes, not iterators: hooks may add components or children.
  for (std::size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i].get();
    if (c->removed_) continue;
    if (auto* b = As<Behaviour>(c)) {
      if (!b->created_) {
        b->created_ = true;
        b->onCreate();
        // The hook switched the object off and the nested goDormant has already cleaned up; going
        // on would activate behaviours of a dormant object.
        if (!live_) return;
      }
      b->onActivate();
      if (!live_) return;
    } else if (auto* ps = As<ParticleSystem>(c)) {
      if (ps->playOnActivate) ps->Play();
    }
  }
  for (std::size_t i = 0; i < children_.size() && live_; ++i) children_[i]->sync();
}

void GameObject::goDormant() {
  live_ = false;
  if (scene_) scene_->delist(*this);
  for (std::size_t i = 0; i < components_.size(); ++i) {
    auto* b = As<Behaviour>(components_[i].get());
    if (!b || b->removed_) continue;
    b->onDeactivate();
    // After onDeactivate, so coroutines started by that hook are stopped too.
    b->stopAllCoroutines();
    if (live_) return;  // a hook switched it back on; that call did the work
  }
  // Children first, so colliders leave before the body they may hang on.
  for (std::size_t i = 0; i < children_.size(); ++i) children_[i]->sync();
  detachPhysics();
}

void GameObject::attachPhysics() {
  if (!scene_) return;
  // Two passes, because components may be listed in any order and bodies must be there before the
  // colliders that may hang on them; detachPhysics runs the reverse.
  for (auto& c : components_)
    if (auto* rb = As<Rigidbody2D>(c.get()); rb && !rb->removed_) scene_->physics().attach(*rb);
  for (auto& c : components_)
    if (auto* col = As<Collider2D>(c.get()); col && !col->removed_) scene_->physics().attach(*col);
}

void GameObject::detachPhysics() {
  if (!scene_) return;
  for (auto& c : components_)
    if (auto* col = As<Collider2D>(c.get()); col && !col->removed_) scene_->physics().detach(*col);
  for (auto& c : components_)
    if (auto* rb = As<Rigidbody2D>(c.get()); rb && !rb->removed_) scene_->physics().detach(*rb);
}

GameObject* GameObject::find(std::string_view path) const {
  const GameObject* at = this;
  while (!path.empty()) {
    std::size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    const GameObject* next = nullptr;
    // The first match at each level is final. With two children "A" of which only the second holds
    // "B", "A/B" finds nothing.
    for (auto* c : at->children_)
      if (c->name == part && !c->destroyed_) {
        next = c;
        break;
      }
    if (!next) return nullptr;
    at = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  // An empty path never leaves this object and yields null.
  return at == this ? nullptr : const_cast<GameObject*>(at);
}

GameObject* GameObject::findDeep(std::string_view n) const {
  // Direct children win over deeper ones; after that each child's subtree is searched in turn,
  // depth first.
  for (auto* c : children_)
    if (c->name == n && !c->destroyed_) return c;
  for (auto* c : children_)
    if (auto* f = c->findDeep(n)) return f;
  return nullptr;
}

std::string GameObject::path() const {
  std::string p = name;
  // Starts with the root's own name, whereas find starts below the object it is called on.
  for (const GameObject* o = parent_; o; o = o->parent_) p = o->name + "/" + p;
  return p;
}

Component& GameObject::attach(std::unique_ptr<Component> c) {
  // Taken before the move empties `c`; it stays valid when the vector grows, as only the pointers
  // move.
  Component& ref = *c;
  c->owner_ = this;
  components_.push_back(std::move(c));
  if (!live_) return ref;
  // Added to an object already in play: it joins at once, as if it had been there.
  scene_->enlist(*this, components_.size() - 1);
  if (auto* rb = As<Rigidbody2D>(&ref)) scene_->physics().attach(*rb);
  else if (auto* col = As<Collider2D>(&ref)) scene_->physics().attach(*col);
  else if (auto* b = As<Behaviour>(&ref)) {
    b->created_ = true;
    b->onCreate();
    // onCreate may have switched the object off or removed this very component.
    if (live_ && !b->removed_) b->onActivate();
  }
  return ref;
}

void GameObject::removeComponent(Component& c) {
  if (c.removed_ || c.owner_ != this) return;
  if (live_) {
    if (auto* rb = As<Rigidbody2D>(&c)) scene_->physics().detach(*rb);
    else if (auto* col = As<Collider2D>(&c)) scene_->physics().detach(*col);
  }
  // The component is only marked, not erased, so loops that are running hooks keep valid indexes;
  // they skip marked entries.
  c.removed_ = true;
  if (scene_) scene_->delist(c);
  if (auto* b = As<Behaviour>(&c)) b->stopAllCoroutines();
}

}  // namespace ld
