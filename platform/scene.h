#pragma once
// A scene: its objects in creation order, its templates, lookups, copies, and its physics world.
#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "object.h"

namespace ld {

class AutoRemove;
class PhysicsWorld;

/// Engine bookkeeping: a component of a live object, placed by its object's creation order and
/// then by its place on the object (the order in which the frame reaches components).
struct ListedComponent {
  int order;     ///< the object's creation order
  int index;     ///< the component's place on the object
  Component* c;  ///< the component
  /// Whether this entry comes before place (o, i).
  bool before(int o, int i) const { return order < o || (order == o && index < i); }
};

/// Owns the objects of one scene. Build it (loader or test fixture), then hand it to the Runtime.
class Scene {
 public:
  /// An empty scene with its own physics world; not started.
  explicit Scene(std::string name = {});
  /// Takes every body out of the world, then destroys the objects and the world.
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  /// The scene's name ("menu", "play").
  const std::string& name() const { return name_; }
  /// The build index this scene was loaded as (0 menu, 1 play).
  int buildIndex = 0;

  /// Creates an empty scene object (active, at the origin), optionally under `parent`.
  GameObject& createObject(std::string name, GameObject* parent = nullptr);
  /// Creates an empty template object; templates never run and are only copied.
  GameObject& createTemplate(std::string name, GameObject* parent = nullptr);
  /// A root object (or descendant, by '/' path) of the scene; "templates/Name/..." finds a template.
  GameObject* find(std::string_view path) const;

  /// Copies `original` (a template or a scene object) with its children and components at the
  /// given position and rotation. Object references inside the copied tree point into the copy.
  /// Creation and activation hooks of the copy run inside this call when it is active.
  GameObject* instantiate(GameObject* original, Vec3 position, float rotation);
  /// Removes an object (and its children) at the end of the frame.
  void Destroy(GameObject* obj);

  /// The first active object with this tag, in creation order, or null.
  GameObject* findWithTag(std::string_view tag) const;
  /// Every active object with this tag, in creation order, written into `out` (reusing its storage).
  void findAllWithTag(std::string_view tag, std::vector<GameObject*>& out) const;
  /// The first active behaviour or component of type T, in creation order, or null.
  template <class T>
  T* findObjectOfType() const {
    for (auto* o : objects_)
      if (!o->destroyed_ && o->activeInHierarchy())
        if (auto* t = o->getComponent<T>()) return t;
    return nullptr;
  }
  /// Like findObjectOfType, but also inactive objects.
  template <class T>
  T* findObjectOfTypeIncludingInactive() const {
    for (auto* o : objects_)
      if (!o->destroyed_)
        if (auto* t = o->getComponent<T>()) return t;
    return nullptr;
  }

  /// Every live scene object in creation order (templates excluded).
  const std::vector<GameObject*>& objects() const { return objects_; }
  /// The templates, in the order they were made.
  const std::vector<GameObject*>& templates() const { return templates_; }
  /// The scene's physics world.
  PhysicsWorld& physics() { return *physics_; }

  /// Runs creation and activation hooks of every object that starts active. Called once by the
  /// Runtime when the scene becomes the active scene.
  void start();
  /// Whether start() has run.
  bool started() const { return started_; }

  /// Number of objects created since start (pooled copies, effects), for invariant checks.
  int objectsCreatedSinceStart() const { return createdSinceStart_; }

 private:
  friend class GameObject;
  friend class Runtime;
  GameObject& make(std::string name, GameObject* parent, bool isTemplate);
  void flushDestroyed();
  GameObject* takeRecycledEffect(GameObject* original);
  GameObject* takeReservedEffect(const GameObject* original);
  void reserveEffects();
  GameObject* cloneTree(const GameObject& src, GameObject* parent);
  void remapReferences();
  /// Ages live effects by `dt` of game time and parks those whose lifetime is over.
  void advanceEffects(float dt);
  /// Runs onDestroy on every created behaviour (the scene is about to be dropped).
  void teardown();

  // The behaviours (and, apart, the animators) of live objects, in creation order of their
  // objects and then in the order they sit on them: the frame reaches them through these lists
  // instead of walking every component. Kept up to date when objects go live or dormant and
  // components come or go. An object going dormant leaves its entries in place with no
  // component (a gap): a pooled object handed out again fills its own gaps, and closing gaps in
  // the middle of long lists at every deactivation would cost a crowded arena more than walking
  // past them. flushLists closes them at the frame's end once they are many.
  using Listed = ListedComponent;
  void enlist(GameObject& o);
  void enlist(GameObject& o, std::size_t index);
  void delist(GameObject& o);
  void delist(Component& c);
  // Calls `fn` with each behaviour of `list` (listed_ or one of its hook lists) in list order.
  // Hooks may change the lists (objects handed out or given back): the walk then goes on after
  // the entry it last visited, so that every entry is seen in order exactly as the hooks left
  // the list. A hook list holds the entries of listed_ whose class has that hook, so walking it
  // calls the same hooks in the same order as walking listed_ would.
  template <class Fn>
  void forEachListed(const std::vector<Listed>& list, Fn fn) {
    std::size_t i = 0;
    while (i < list.size()) {
      const Listed at = list[i];
      if (!at.c) {
        ++i;
        continue;
      }
      const uint64_t edits = listEdits_;
      fn(*static_cast<Behaviour*>(at.c));
      if (listEdits_ == edits) {
        ++i;
        continue;
      }
      i = std::size_t(std::partition_point(list.begin(), list.end(),
                                           [&](const Listed& l) { return !at.before(l.order, l.index); }) -
                      list.begin());
    }
  }
  std::vector<Listed> listed_;
  std::vector<Listed> frameHooks_;        // entries of listed_ with an onFrame of their own
  std::vector<Listed> physicsStepHooks_;  // and with an onPhysicsStep
  // Entries of listed_ not started when listed: the first-frame pass starts behaviours from here
  // (a started one does nothing there) and drops the started ones after it.
  std::vector<Listed> unstarted_;
  std::vector<Listed> animators_;
  // Every list above, for the edits that reach them all alike.
  std::array<std::vector<Listed>*, 5> lists() {
    return {&listed_, &frameHooks_, &physicsStepHooks_, &unstarted_, &animators_};
  }
  // Gaps in the lists above, and the point past which flushLists closes them.
  std::size_t listGaps_ = 0;
  static constexpr std::size_t kListGapsKept = 64;
  /// Closes the lists' gaps when they outnumber the entries in use; at the frame's end only.
  void flushLists();
  /// Drops the started behaviours (and the gaps) from unstarted_; after the first-frame pass.
  void dropStarted();
  // The live objects in creation order, so that tag lookups walk only those (and some that went
  // dormant since the last flushLists, which the lookups pass over as inactive). Between
  // activations an object is live exactly when it is active in the hierarchy; while one runs
  // (`transitions_` above 0, its hooks included) the lookups walk every object.
  std::vector<GameObject*> liveObjects_;
  int transitions_ = 0;
  // Counts a transition for as long as it lives (a null scene: none).
  struct Transition {
    Scene* scene;
    explicit Transition(Scene* s) : scene(s) {
      if (scene) ++scene->transitions_;
    }
    ~Transition() {
      if (scene) --scene->transitions_;
    }
    Transition(const Transition&) = delete;
    Transition& operator=(const Transition&) = delete;
  };
  // The objects a tag lookup must look at now.
  const std::vector<GameObject*>& tagCandidates() const {
    return started_ && transitions_ == 0 ? liveObjects_ : objects_;
  }
  uint64_t listEdits_ = 0;
  // An effect copy in play with its AutoRemove, so that ageing a crowd of effects every frame
  // reads two objects each instead of searching every copy's components.
  struct LiveEffect {
    GameObject* o;
    AutoRemove* ar;
  };
  std::vector<LiveEffect> liveEffects_;
  std::vector<std::pair<const GameObject*, GameObject*>> cloneObjects_;   // original, copy
  std::vector<std::pair<const Component*, Component*>> cloneComponents_;  // original, copy
  FieldList cloneFields_;
  std::string name_;
  std::vector<std::unique_ptr<GameObject>> storage_;
  std::vector<GameObject*> objects_;
  std::vector<GameObject*> templates_;
  std::vector<GameObject*> pendingDestroy_;
  struct Parked {
    GameObject* original;
    GameObject* copy;
  };
  std::vector<Parked> parkedEffects_;
  // Copies of effect templates made when the scene starts and kept out of the scene until an
  // effect needs a fresh copy, so that a burst of effects during play allocates nothing. A copy
  // joins the scene exactly as a copy made at that moment would (same place in the object list,
  // same order numbers).
  struct Reserved {
    const GameObject* original;
    std::vector<std::unique_ptr<GameObject>> tree;  // the copy's objects as made, root first
  };
  std::vector<Reserved> reservedEffects_;
  std::unique_ptr<PhysicsWorld> physics_;
  bool started_ = false;
  int nextOrder_ = 0;
  int createdSinceStart_ = 0;
};

}  // namespace ld
