// Scene objects: creation, lookups, copies, effect recycling and deferred removal.
#include "scene.h"

#include <algorithm>

#include "physics.h"
#include "render.h"
#include "runtime.h"

namespace ld {

namespace {

constexpr std::string_view kTemplatesPrefix = "templates/";
// Copies of each effect template kept ready: whole runs never have more than five of one alive.
constexpr int kReservedCopiesPerEffect = 8;

// Drops the message when no runtime exists, so a scene can also be used outside one.
void Note(std::string_view line) {
  if (Runtime::hasCurrent()) Runtime::current().log(line);
}

}  // namespace

Scene::Scene(std::string name) : name_(std::move(name)), physics_(std::make_unique<PhysicsWorld>()) {}

// No onDestroy hook runs here; teardown does that. Each live object is marked dead and taken out
// of physics first, and the physics world is released only after storage_ has freed the objects,
// so nothing outlives the world it is attached to.
Scene::~Scene() {
  // Bodies leave the world before the world goes; later objects are mostly deeper, so walking
  // backwards takes colliders out before the bodies they hang on.
  for (auto it = objects_.rbegin(); it != objects_.rend(); ++it)
    if ((*it)->live_) {
      (*it)->live_ = false;
      (*it)->detachPhysics();
    }
  reservedEffects_.clear();
  storage_.clear();
  physics_.reset();
}

// storage_ owns the object, while objects_ or templates_ and the parent's child list hold plain
// pointers to it. A child of a template becomes a template itself, whatever the caller passed.
// order_ only rises from one object to the next, and the running lists are sorted by it. Nothing
// is activated here; callers run sync once the object is ready.
GameObject& Scene::make(std::string name, GameObject* parent, bool isTemplate) {
  auto owned = std::make_unique<GameObject>(std::move(name));
  GameObject* o = owned.get();
  o->scene_ = this;
  o->isTemplate_ = isTemplate || (parent && parent->isTemplate_);
  o->order_ = nextOrder_++;
  storage_.push_back(std::move(owned));
  if (parent) {
    o->parent_ = parent;
    parent->children_.push_back(o);
  }
  (o->isTemplate_ ? templates_ : objects_).push_back(o);
  if (started_ && !o->isTemplate_) ++createdSinceStart_;
  return *o;
}

GameObject& Scene::createObject(std::string name, GameObject* parent) {
  GameObject& o = make(std::move(name), parent, false);
  o.sync();
  return o;
}

// There is no sync here, unlike in createObject: a template is only a source for copies and is not
// brought to life.
GameObject& Scene::createTemplate(std::string name, GameObject* parent) {
  return make(std::move(name), parent, true);
}

GameObject* Scene::find(std::string_view path) const {
  const std::vector<GameObject*>* list = &objects_;
  if (path.substr(0, kTemplatesPrefix.size()) == kTemplatesPrefix) {
    path.remove_prefix(kTemplatesPrefix.size());
    list = &templates_;
  }
  // Splits at the first slash: "A/B/C" gives first "A" and rest "B/C", which the root's own find
  // resolves. "A/" leaves rest empty and returns the root A, while "/A" leaves first empty and
  // returns null.
  std::size_t slash = path.find('/');
  std::string_view first = path.substr(0, slash);
  std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  if (first.empty()) return nullptr;
  for (auto* o : *list) {
    // Only roots can match the first name. When several share it, one that lacks the rest of the
    // path does not end the search. Inactive objects are found too.
    if (o->parent_ || o->destroyed_ || o->name != first) continue;
    if (rest.empty()) return o;
    if (auto* f = o->find(rest)) return f;
  }
  return nullptr;
}

GameObject* Scene::findWithTag(std::string_view tag) const {
  for (auto* o : tagCandidates())
    if (!o->destroyed_ && o->activeSelf_ && o->tag == tag && o->activeInHierarchy()) return o;
  return nullptr;
}

// Empties `out` first, so the caller can keep one vector and reuse its memory from call to call.
void Scene::findAllWithTag(std::string_view tag, std::vector<GameObject*>& out) const {
  out.clear();
  for (auto* o : tagCandidates())
    if (!o->destroyed_ && o->activeSelf_ && o->tag == tag && o->activeInHierarchy()) out.push_back(o);
}

// --- copies ---------------------------------------------------------------------------------

GameObject* Scene::cloneTree(const GameObject& src, GameObject* parent) {
  // The copy is always an ordinary object, even when the source is a template. Its fields still
  // point where the source's fields point until remapReferences runs, and it is not yet synced;
  // both are left to the caller, because they need the whole tree to exist.
  GameObject& o = make(src.name, parent, false);
  o.tag = src.tag;
  o.activeSelf_ = src.activeSelf_;
  o.transform_.setLocalPosition(src.transform_.localPosition());
  o.transform_.setLocalRotation(src.transform_.localRotation());
  o.transform_.setLocalScale(src.transform_.localScale());
  // Remembers which copy stands for which source object, so that references inside the tree can be
  // redirected afterwards.
  cloneObjects_.emplace_back(&src, &o);
  for (auto& c : src.components_) {
    // Removed components are left out, so indexes can shift: slots A, removed, B in the source
    // become A, B in the copy.
    if (c->removed_) continue;
    std::unique_ptr<Component> copy = c->clone();
    copy->owner_ = &o;
    copy->removed_ = false;
    cloneComponents_.emplace_back(c.get(), copy.get());
    o.components_.push_back(std::move(copy));
  }
  // The child list may not change while copying it: copy by index from the source.
  for (std::size_t i = 0; i < src.children_.size(); ++i)
    if (!src.children_[i]->destroyed_) cloneTree(*src.children_[i], &o);
  return &o;
}

namespace {

template <class Pairs, class T>
auto MappedOf(const Pairs& pairs, T* original) -> decltype(pairs.front().second) {
  // A null answer means the original lies outside the copied tree, and callers then leave the
  // reference alone.
  for (auto& [from, to] : pairs)
    if (from == original) return to;
  return nullptr;
}

template <class ObjPairs, class CompPairs>
void RemapFields(const FieldList& fl, const ObjPairs& objs, const CompPairs& comps) {
  // References into the copied tree move to the matching copy; references to anything outside it
  // stay shared with the source. A copied enemy whose field names its own child gets its own copy
  // of that child, but still points at the same player.
  for (const FieldInfo& f : fl.fields()) {
    switch (f.kind) {
      case FieldKind::Object: {
        auto*& p = *static_cast<GameObject**>(f.ptr);
        if (auto* m = MappedOf(objs, static_cast<const GameObject*>(p))) p = m;
        break;
      }
      case FieldKind::ObjectList:
        for (auto*& p : *static_cast<std::vector<GameObject*>*>(f.ptr))
          if (auto* m = MappedOf(objs, static_cast<const GameObject*>(p))) p = m;
        break;
      case FieldKind::Component: {
        Component* c = f.getComponent ? f.getComponent(f.ptr) : nullptr;
        if (!c || !f.setComponent) break;
        // The match is made through the object the component sits on, and the setter receives the
        // copied object rather than a component.
        if (auto* m = MappedOf(objs, static_cast<const GameObject*>(&c->gameObject())))
          f.setComponent(f.ptr, m);
        break;
      }
      case FieldKind::Records:
        // Records can hold references too, so each one describes its fields into a fresh list and
        // goes through the same remapping.
        for (std::size_t i = 0, n = f.recordCount(f.ptr); i < n; ++i) {
          FieldList sub;
          f.recordDescribe(f.ptr, i, sub);
          RemapFields(sub, objs, comps);
        }
        break;
      default:
        break;
    }
  }
}

}  // namespace

// Must run after cloneTree has finished the whole tree, since a component near the root may refer
// to an object copied later.
void Scene::remapReferences() {
  FieldList& fl = cloneFields_;  // kept from copy to copy, so a copy fills no fresh lists
  for (auto& [from, to] : cloneComponents_) {
    fl.clear();
    to->describe(fl);
    RemapFields(fl, cloneObjects_, cloneComponents_);
  }
}

// Objects with an AutoRemove are effects and come from the cheapest source available: a parked
// copy that has already played, then a copy reserved at start, then a fresh clone. Other objects
// are always cloned. Returns null only when there is no original.
GameObject* Scene::instantiate(GameObject* original, Vec3 position, float rotation) {
  if (!original) {
    Note("instantiate: no object to copy");
    return nullptr;
  }
  const bool isEffect = original->getComponent<AutoRemove>() != nullptr;
  if (isEffect) {
    if (GameObject* again = takeRecycledEffect(original)) {
      // A parked copy keeps what its last use left, so scale, place, age and the active flag are
      // set again here. It left liveEffects_ when it was parked and must be listed again to age.
      again->transform_.setLocalScale(original->transform_.localScale());
      again->transform_.setPosition(position);
      again->transform_.setRotation(rotation);
      auto* ar = again->getComponent<AutoRemove>();
      if (ar) ar->age = 0;
      liveEffects_.push_back({again, ar});
      again->setActive(original->activeSelf_);
      return again;
    }
  }
  GameObject* copy = isEffect ? takeReservedEffect(original) : nullptr;
  if (!copy) {
    cloneObjects_.clear();
    cloneComponents_.clear();
    copy = cloneTree(*original, nullptr);
    remapReferences();
    cloneObjects_.clear();
    cloneComponents_.clear();
  }
  // Placed before sync, so that anything run on activation already sees the final position and
  // rotation.
  copy->transform_.setPosition(position);
  copy->transform_.setRotation(rotation);
  if (isEffect) {
    // This link lets advanceEffects park the copy under its original once its lifetime is over.
    copy->effectOriginal_ = original;
    liveEffects_.push_back({copy, copy->getComponent<AutoRemove>()});
  }
  copy->sync();
  return copy;
}

GameObject* Scene::takeRecycledEffect(GameObject* original) {
  for (std::size_t i = 0; i < parkedEffects_.size(); ++i) {
    if (parkedEffects_[i].original != original) continue;
    GameObject* copy = parkedEffects_[i].copy;
    // The last entry fills the hole, as the order of parked copies does not matter. The entry
    // leaves the list even when its copy is on its way out and cannot be handed back.
    parkedEffects_[i] = parkedEffects_.back();
    parkedEffects_.pop_back();
    if (copy->destroyed_ || copy->destroyPending_) continue;
    return copy;
  }
  return nullptr;
}

GameObject* Scene::takeReservedEffect(const GameObject* original) {
  for (Reserved& r : reservedEffects_) {
    if (r.original != original) continue;
    GameObject* root = r.tree.front().get();
    for (auto& owned : r.tree) {
      // The copy gets fresh order numbers, so its hooks run after those of older objects, as if it
      // had just been created. The tree is stored parent first, which makes its front the root.
      owned->order_ = nextOrder_++;
      objects_.push_back(owned.get());
      storage_.push_back(std::move(owned));
      if (started_) ++createdSinceStart_;
    }
    r.tree.clear();
    std::swap(r, reservedEffects_.back());
    reservedEffects_.pop_back();
    // Still valid after the moves: only the owning pointers changed place, not the objects.
    return root;
  }
  return nullptr;
}

// Clones each root template that has an AutoRemove ahead of time, so that the first effects of a
// run need no cloning. A template tree of 3 objects gives 8 copies, 24 objects in all, and room
// for 48 more entries in storage_ and objects_.
void Scene::reserveEffects() {
  std::size_t objects = 0;
  for (GameObject* t : templates_) {
    if (t->parent_ || t->destroyed_ || !t->getComponent<AutoRemove>()) continue;
    for (int k = 0; k < kReservedCopiesPerEffect; ++k) {
      // Marks where the copy begins, so it can be lifted out again. With 100 objects stored, a
      // tree of 3 takes slots 100 to 102; they move into the reserve and storage_ shrinks back to
      // 100. This relies on make only appending. The order numbers are handed back as well, since
      // takeReservedEffect gives out new ones.
      const std::size_t first = storage_.size();
      const int order = nextOrder_;
      cloneObjects_.clear();
      cloneComponents_.clear();
      cloneTree(*t, nullptr);
      remapReferences();
      cloneObjects_.clear();
      cloneComponents_.clear();
      // Out of the scene again until needed: a copy that is not listed is not there.
      Reserved r{t, {}};
      for (std::size_t i = first; i < storage_.size(); ++i) r.tree.push_back(std::move(storage_[i]));
      storage_.resize(first);
      objects_.resize(objects_.size() - r.tree.size());
      nextOrder_ = order;
      objects += r.tree.size();
      reservedEffects_.push_back(std::move(r));
    }
  }
  // Room for every reserved copy in the scene's lists, and for each to be alive at once.
  storage_.reserve(storage_.size() + objects * 2);
  objects_.reserve(objects_.size() + objects * 2);
  liveEffects_.reserve(liveEffects_.size() + reservedEffects_.size() * 2);
  // The running lists have room for every component there is, twice over (pools grow).
  std::size_t components = 0;
  for (auto& o : storage_) components += o->components_.size();
  for (Reserved& r : reservedEffects_)
    for (auto& o : r.tree) components += o->components_.size();
  for (auto* list : {&listed_, &frameHooks_, &physicsStepHooks_, &unstarted_}) list->reserve(components * 2);
  liveObjects_.reserve(objects_.capacity());
  animators_.reserve(components);
  parkedEffects_.reserve(parkedEffects_.size() + reservedEffects_.size() * 2);
}

// Ages the showing effects and switches off those whose lifetime is over. Dropping an entry moves
// the last one into slot i, so i advances only when the entry stays.
void Scene::advanceEffects(float dt) {
  for (std::size_t i = 0; i < liveEffects_.size();) {
    GameObject* o = liveEffects_[i].o;
    AutoRemove* ar = o->destroyed_ || o->destroyPending_ ? nullptr : liveEffects_[i].ar;
    // Looked up again only when the kept one was removed (it stays owned by its object until the
    // object goes) or there was none: the object may have gained or still hold another.
    if (!(o->destroyed_ || o->destroyPending_) && (!ar || ar->removed_))
      ar = liveEffects_[i].ar = o->getComponent<AutoRemove>();
    // No AutoRemove is left, or the object is going away: the entry is dropped and the object
    // itself is not touched.
    if (!ar) {
      liveEffects_[i] = liveEffects_.back();
      liveEffects_.pop_back();
      continue;
    }
    if (!o->activeInHierarchy()) {  // its lifetime counts only while it shows
      ++i;
      continue;
    }
    ar->age += dt;
    // Summed frame times fall a hair short of round lifetimes; don't keep an effect a frame longer.
    if (ar->age + 1e-5f < ar->lifetime) {
      ++i;
      continue;
    }
    // Taken off the list before setActive, so hooks it runs find a consistent list, and parked
    // only afterwards, so an instantiate from such a hook cannot pick this copy while it is being
    // switched off. An effect without an original just stays in the scene, inactive.
    liveEffects_[i] = liveEffects_.back();
    liveEffects_.pop_back();
    o->setActive(false);
    if (o->effectOriginal_) parkedEffects_.push_back({o->effectOriginal_, o});
  }
}

// --- removal --------------------------------------------------------------------------------

void Scene::Destroy(GameObject* obj) {
  // Only queues the object; it stays usable until flushDestroyed. Null, objects of another scene
  // and repeated requests are ignored, so an object is queued at most once.
  if (!obj || obj->scene_ != this || obj->destroyed_ || obj->destroyPending_) return;
  if (obj->isTemplate_) {
    Note("Destroy: templates are never removed (" + obj->path() + ")");
    return;
  }
  obj->destroyPending_ = true;
  pendingDestroy_.push_back(obj);
}

namespace {
void MarkSubtree(GameObject* o, std::vector<GameObject*>& out) {
  out.push_back(o);
  for (auto* c : o->children()) MarkSubtree(c, out);
}
}  // namespace

// Takes queued objects out with their subtrees. Memory is freed only at the very end, so onDestroy
// hooks can still reach other objects that are going in the same pass.
void Scene::flushDestroyed() {
  if (pendingDestroy_.empty()) return;
  std::vector<GameObject*> doomed;
  // Hooks may ask for more removals: keep going until none is left.
  for (std::size_t i = 0; i < pendingDestroy_.size(); ++i) {
    GameObject* root = pendingDestroy_[i];
    if (root->destroyed_) continue;  // went with an ancestor
    std::size_t first = doomed.size();
    MarkSubtree(root, doomed);
    // The whole subtree is marked before sync and before any hook runs, so lookups made from a
    // hook no longer return any part of it.
    for (std::size_t k = first; k < doomed.size(); ++k) doomed[k]->destroyed_ = true;
    root->sync();
    for (std::size_t k = first; k < doomed.size(); ++k)
      for (std::size_t c = 0; c < doomed[k]->components_.size(); ++c) {
        // Only behaviours whose creation hook ran get onDestroy. Components are walked by index
        // because a hook may add to the list.
        auto* b = As<Behaviour>(doomed[k]->components_[c].get());
        if (b && b->created_ && !b->removed_) b->onDestroy();
      }
    // Unlinking keeps a subtree from being collected twice. If a child is queued before its
    // parent, the parent's later walk no longer meets the child, so its onDestroy runs once; in
    // the other order the child is skipped as already destroyed.
    if (GameObject* p = root->parent_) {
      auto& sib = p->children_;
      sib.erase(std::remove(sib.begin(), sib.end(), root), sib.end());
      root->parent_ = nullptr;
    }
  }
  pendingDestroy_.clear();
  // Dormant objects are off the list already; this only guards against a stale entry.
  for (auto* list : lists())
    std::erase_if(*list, [&](const Listed& l) {
      if (l.c) return l.c->owner_->destroyed_;
      --listGaps_;
      return true;
    });
  // Every list of plain pointers is cleaned before storage_, because the checks read destroyed_
  // through those pointers.
  auto gone = [](const GameObject* o) { return o->destroyed_; };
  liveObjects_.erase(std::remove_if(liveObjects_.begin(), liveObjects_.end(), gone), liveObjects_.end());
  objects_.erase(std::remove_if(objects_.begin(), objects_.end(), gone), objects_.end());
  liveEffects_.erase(std::remove_if(liveEffects_.begin(), liveEffects_.end(),
                                    [](const LiveEffect& e) { return e.o->destroyed_; }),
                     liveEffects_.end());
  parkedEffects_.erase(
      std::remove_if(parkedEffects_.begin(), parkedEffects_.end(),
                     [](const Parked& p) { return p.copy->destroyed_ || p.original->destroyed_; }),
      parkedEffects_.end());
  // An original can be an ordinary object and go before its copies. With the link cleared, such a
  // copy is simply switched off at the end of its life instead of being parked under an object
  // that no longer exists.
  for (const LiveEffect& e : liveEffects_)
    if (e.o->effectOriginal_ && e.o->effectOriginal_->destroyed_) e.o->effectOriginal_ = nullptr;
  for (auto* o : objects_)
    if (o->effectOriginal_ && o->effectOriginal_->destroyed_) o->effectOriginal_ = nullptr;
  storage_.erase(std::remove_if(storage_.begin(), storage_.end(),
                                [](const std::unique_ptr<GameObject>& o) { return o->destroyed_; }),
                 storage_.end());
}

// --- the list of running behaviours ----------------------------------------------------------

namespace {

// Puts `entry` in its place: into its own gap when it left one, else inserted. True when the
// entries behind it moved (a walk over the list must find its place again).
bool Insert(std::vector<ListedComponent>& list, ListedComponent entry, std::size_t& gaps) {
  // The binary search works because a gap keeps its order and index when its component is cleared.
  // With (4,0), (4,1), (7,0) listed, adding (5,0) shifts (7,0) and returns true, while putting
  // (4,1) back into its gap moves nothing and returns false.
  auto it = std::partition_point(
      list.begin(), list.end(), [&](const ListedComponent& l) { return l.before(entry.order, entry.index); });
  if (it != list.end() && it->order == entry.order && it->index == entry.index) {
    if (!it->c) {
      it->c = entry.c;
      --gaps;
    }
    return false;
  }
  list.insert(it, entry);
  return true;
}

// Leaves gaps where the entries of object `order` were.
void EraseObject(std::vector<ListedComponent>& list, int order, std::size_t& gaps) {
  auto it = std::partition_point(list.begin(), list.end(),
                                 [&](const ListedComponent& l) { return l.order < order; });
  for (; it != list.end() && it->order == order; ++it)
    if (it->c) {
      // Clearing instead of erasing keeps every position, so a hook may switch objects off during
      // a walk over the list.
      it->c = nullptr;
      ++gaps;
    }
}

// Leaves a gap where component `c` of object `order` was.
void EraseOne(std::vector<ListedComponent>& list, int order, const Component* c, std::size_t& gaps) {
  auto it = std::partition_point(list.begin(), list.end(),
                                 [&](const ListedComponent& l) { return l.order < order; });
  for (; it != list.end() && it->order == order; ++it)
    if (it->c == c) {
      it->c = nullptr;
      ++gaps;
      return;
    }
}

}  // namespace

// Files one component under its object's order and its own index. A behaviour goes into the
// general list, into the unstarted list until its first frame, and into a hook list for each hook
// it has. listEdits_ grows only when an insertion moved entries, which tells a running walk to
// find its place again.
void Scene::enlist(GameObject& o, std::size_t index) {
  Component* c = o.components_[index].get();
  if (c->removed_) return;
  const Listed entry{o.order_, int(index), c};
  if (auto* b = As<Behaviour>(c)) {
    listEdits_ += Insert(listed_, entry, listGaps_);
    if (!b->started_) listEdits_ += Insert(unstarted_, entry, listGaps_);
    const unsigned hooks = c->hookMask();
    if (hooks & kFrameHook) listEdits_ += Insert(frameHooks_, entry, listGaps_);
    if (hooks & kPhysicsStepHook) listEdits_ += Insert(physicsStepHooks_, entry, listGaps_);
  } else if (As<Animator>(c)) {
    Insert(animators_, entry, listGaps_);
  }
}

void Scene::enlist(GameObject& o) {
  // delist leaves the object in liveObjects_, so an object switched on again is usually still
  // there and must not be added twice.
  auto at = std::partition_point(liveObjects_.begin(), liveObjects_.end(),
                                 [&](const GameObject* l) { return l->order_ < o.order_; });
  if (at == liveObjects_.end() || *at != &o) liveObjects_.insert(at, &o);
  for (std::size_t i = 0; i < o.components_.size(); ++i) enlist(o, i);
}

// The lists keep the object's place (see flushLists); liveObjects_ keeps it too.
void Scene::delist(GameObject& o) {
  for (auto* list : lists()) EraseObject(*list, o.order_, listGaps_);
}

void Scene::delist(Component& c) {
  if (!c.owner_) return;
  for (auto* list : lists()) EraseOne(*list, c.owner_->order_, &c, listGaps_);
}

void Scene::dropStarted() {
  std::erase_if(unstarted_, [&](const Listed& l) {
    // The cast holds because enlist puts nothing but behaviours into this list.
    if (l.c) return static_cast<Behaviour*>(l.c)->started_;
    --listGaps_;
    return true;
  });
}

void Scene::flushLists() {
  std::size_t entries = 0;
  for (auto* list : lists()) entries += list->size();
  // Compacts only when gaps exceed both the fixed allowance and half of all entries. With 1000
  // entries and the allowance passed, 500 gaps are kept and 501 are cleared out, so the cost of
  // compacting is spread over many removals.
  if (listGaps_ <= kListGapsKept || listGaps_ * 2 <= entries) return;
  for (auto* list : lists()) std::erase_if(*list, [](const Listed& l) { return !l.c; });
  std::erase_if(liveObjects_, [](const GameObject* o) { return !o->live_; });
  listGaps_ = 0;
  // Entries have moved, so positions remembered from before are no longer valid.
  ++listEdits_;
}

// --- start and end --------------------------------------------------------------------------

void Scene::start() {
  if (started_) return;
  // Done before started_ is set, so the reserved copies do not count as objects created during
  // play.
  reserveEffects();
  started_ = true;
  {
    const Transition during(this);  // creation hooks run before anything is live
    // Every creation hook first, so class-wide instances are published before any activation.
    for (std::size_t i = 0; i < objects_.size(); ++i)
      if (!objects_[i]->destroyed_ && objects_[i]->activeInHierarchy()) objects_[i]->runCreate();
    // Walked by index, since hooks may create objects and make objects_ grow.
    for (std::size_t i = 0; i < objects_.size(); ++i)
      if (!objects_[i]->parent_) objects_[i]->sync();
  }
  // Effects placed in the scene from the beginning start ageing here. Those that hooks
  // instantiated during start are already listed, and a second entry would age them twice per
  // frame.
  for (auto* o : objects_)
    if (auto* ar = o->getComponent<AutoRemove>();
        ar &&
        std::none_of(liveEffects_.begin(), liveEffects_.end(), [o](const LiveEffect& e) { return e.o == o; }))
      liveEffects_.push_back({o, ar});
}

// Gives the remaining created behaviours their onDestroy while all objects still exist; nothing is
// freed or unlinked here. Objects already destroyed are skipped because flushDestroyed has run
// their hooks.
void Scene::teardown() {
  for (std::size_t i = 0; i < objects_.size(); ++i) {
    GameObject* o = objects_[i];
    if (o->destroyed_) continue;
    for (std::size_t c = 0; c < o->components_.size(); ++c) {
      auto* b = As<Behaviour>(o->components_[c].get());
      if (b && b->created_ && !b->removed_) b->onDestroy();
    }
  }
}

}  // namespace ld
