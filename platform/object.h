#pragma once
// Scene objects: a name, an object tag, an active flag, a transform, children and components.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "component.h"
#include "math.h"

namespace ld {

class Scene;
class GameObject;

/// Position, rotation about z (degrees) and scale; children's values are relative to the parent.
class Transform {
 public:
  /// World position.
  Vec3 position() const;
  /// Sets the world position (a physics body follows before the next step).
  void setPosition(Vec3 p);
  /// World rotation about z, in degrees.
  float rotation() const;
  /// Sets the world rotation about z, in degrees.
  void setRotation(float degrees);
  /// Position relative to the parent.
  Vec3 localPosition() const { return localPos_; }
  /// Sets the position relative to the parent; the body follows before the next step.
  void setLocalPosition(Vec3 p);
  /// Rotation about z relative to the parent, in degrees.
  float localRotation() const { return localRot_; }
  /// Sets the rotation relative to the parent; the body follows before the next step.
  void setLocalRotation(float degrees);
  /// Scale relative to the parent.
  Vec3 localScale() const { return localScale_; }
  /// Sets the scale relative to the parent (drawing only).
  void setLocalScale(Vec3 s) { localScale_ = s; }
  /// World scale (product of the scales up the chain).
  Vec3 lossyScale() const;
  /// The facing direction (local up axis) in the world.
  Vec2 up() const { return UpFromRotation(rotation()); }
  /// The right-hand direction in the world.
  Vec2 right() const { return RightFromRotation(rotation()); }
  /// Turns the object so that its up axis points along `dir` (zero leaves it unchanged).
  void setUp(Vec2 dir);
  /// Converts a point from this transform's local space to world space.
  Vec3 transformPoint(Vec3 local) const;

 private:
  friend class GameObject;
  friend class PhysicsWorld;    // clears the flag when a body takes the transform
  friend struct PhysicsAccess;  // the engine's tests read it (physics_internal.h)
  bool dirty_ = false;
  GameObject* owner_ = nullptr;
  Vec3 localPos_{};
  float localRot_ = 0;
  Vec3 localScale_{1, 1, 1};
  void markDirty();
  // Writes the place a physics step left the body at and clears the moved-by-code flag.
  void takeBodyPose(Vec2 p, float degrees);
};

/// An object of a scene (or a template): tag, activation, transform, children, components.
class GameObject {
 public:
  /// A loose object; scenes make their objects through Scene::createObject.
  GameObject(std::string name = {});
  /// Destroys the components (the scene owns objects and calls this).
  ~GameObject();
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;

  /// The name used in paths; need not be unique.
  std::string name;
  /// The object tag ("Player", "Enemy", ...); compared exactly.
  std::string tag;

 private:
  // Scans of the scene's objects (by tag, effects, running lists) read these for every object
  // each frame: kept beside the tag, they share its cache line instead of three others.
  bool activeSelf_ = true;
  bool destroyed_ = false;
  bool destroyPending_ = false;
  bool live_ = false;  // hooks delivered
  bool isTemplate_ = false;
  GameObject* parent_ = nullptr;

 public:
  /// Activates or deactivates the object; activation hooks run at once, inside this call.
  void setActive(bool on);
  /// The object's own active flag.
  bool activeSelf() const { return activeSelf_; }
  /// Active and every ancestor active: the object takes part in the game.
  bool activeInHierarchy() const {
    for (const GameObject* o = this; o; o = o->parent_)
      if (!o->activeSelf_) return false;
    return true;
  }
  /// Whether this object belongs to a scene's templates (templates never run).
  bool isTemplate() const { return isTemplate_; }

  /// Position, rotation and scale.
  Transform& transform() { return transform_; }
  /// Position, rotation and scale.
  const Transform& transform() const { return transform_; }

  /// The parent, or null at the root.
  GameObject* parent() const { return parent_; }
  /// The children in the order they were added.
  const std::vector<GameObject*>& children() const { return children_; }
  /// A descendant by a '/'-separated path of names, or null.
  GameObject* find(std::string_view path) const;
  /// The first direct or indirect child with this name, or null.
  GameObject* findDeep(std::string_view name) const;
  /// The path of names from the root ("Canvas/Pause/Resume").
  std::string path() const;
  /// The scene that owns this object.
  Scene* scene() const { return scene_; }

  /// The first component of type T (not removed), or null.
  template <class T>
  T* getComponent() const {
    for (auto& c : components_)
      if (!c->removed_)
        if (auto* t = As<T>(c.get())) return t;
    return nullptr;
  }
  /// The first component of type T on this object or its descendants, or null.
  template <class T>
  T* getComponentInChildren() const {
    if (auto* t = getComponent<T>()) return t;
    for (auto* ch : children_)
      if (auto* t = ch->getComponentInChildren<T>()) return t;
    return nullptr;
  }
  /// Attaches a new component (for fixtures built in code and for the scene loader).
  template <class T, class... A>
  T& addComponent(A&&... a) {
    auto c = std::make_unique<T>(std::forward<A>(a)...);
    T& ref = *c;
    attach(std::move(c));
    return ref;
  }
  /// Attaches an existing component.
  Component& attach(std::unique_ptr<Component> c);
  /// Marks a component for removal: it gets no more calls and is freed with its object.
  void removeComponent(Component& c);
  /// Every component in the order attached, removed ones included (see Component::removed).
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

 private:
  friend class Scene;
  friend class Transform;
  void runCreate();
  // Brings hooks and physics in line with activeInHierarchy (live_).
  void sync();
  void goLive();
  void goDormant();
  void attachPhysics();
  void detachPhysics();
  GameObject* effectOriginal_ = nullptr;  // the original an effect copy was made from
  std::vector<std::unique_ptr<Component>> components_;
  std::vector<GameObject*> children_;
  Scene* scene_ = nullptr;
  Transform transform_;
  int order_ = 0;  // creation order within the scene
  friend class Runtime;
};

/// The owner's transform; only for a component on an object.
inline Transform& Component::transform() const { return owner_->transform(); }

template <class T>
/// Describes a reference to a component of type T on a scene object.
void FieldList::ref(std::string_view n, T*& v) {
  FieldInfo f{n, FieldKind::Component, &v};
  f.getComponent = [](void* p) -> ld::Component* { return *static_cast<T**>(p); };
  f.setComponent = [](void* p, GameObject* go) {
    *static_cast<T**>(p) = go ? go->getComponent<T>() : nullptr;
  };
  f.componentType = T::kTypeName;
  fields_.push_back(f);
}

namespace detail {
/// The class and argument kind of a handler's member pointer (used by FieldList::handler only).
template <class T>
struct MemberOf;
/// A handler without argument.
template <class B>
struct MemberOf<void (B::*)()> {
  using type = B;                 ///< the handler's class
  static constexpr int args = 0;  ///< no argument
};
/// A handler taking a bool.
template <class B>
struct MemberOf<void (B::*)(bool)> {
  using type = B;                 ///< the handler's class
  static constexpr int args = 1;  ///< a bool
};
/// A handler taking an int.
template <class B>
struct MemberOf<void (B::*)(int)> {
  using type = B;                 ///< the handler's class
  static constexpr int args = 2;  ///< an int
};
}  // namespace detail

template <auto M>
void FieldList::handler(std::string_view n) {
  using Info = detail::MemberOf<decltype(M)>;
  using Owner = typename Info::type;
  HandlerInfo h{n};
  if constexpr (Info::args == 0) h.call = [](Behaviour* s) { (static_cast<Owner*>(s)->*M)(); };
  else if constexpr (Info::args == 1)
    h.callBool = [](Behaviour* s, bool v) { (static_cast<Owner*>(s)->*M)(v); };
  else h.callInt = [](Behaviour* s, int v) { (static_cast<Owner*>(s)->*M)(v); };
  handlers_.push_back(h);
}

}  // namespace ld
