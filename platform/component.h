#pragma once
// The component model: every piece of an object (a body, a sprite, a game behaviour) is a
// Component; game logic derives from Behaviour and overrides the call moments it needs.
#include <atomic>
#include <memory>
#include <string_view>
#include <type_traits>
#include <vector>

#include "fields.h"
#include "routine.h"

namespace ld {

class GameObject;
class Transform;

/// Declares the boilerplate every concrete component needs: its registered type name and copying.
/// Place it first in the class body: `class Spinner : public ld::Behaviour { LD_COMPONENT(Spinner) ... };`
#define LD_COMPONENT(T)                                                                        \
 public:                                                                                       \
  static constexpr const char* kTypeName = #T;                                                 \
  const char* typeName() const override { return kTypeName; }                                  \
  static int staticTypeIndex() {                                                               \
    static const int index = ld::NextComponentTypeIndex();                                     \
    return index;                                                                              \
  }                                                                                            \
  int typeIndex() const override { return staticTypeIndex(); }                                 \
  template <class Self>                                                                        \
  static unsigned hooksOf(const Self*) {                                                       \
    if constexpr (std::is_base_of_v<ld::Behaviour, Self>)                                      \
      return ld::HookBit(&Self::onFrame, ld::kFrameHook) |                                     \
             ld::HookBit(&Self::onPhysicsStep, ld::kPhysicsStepHook);                          \
    else return 0;                                                                             \
  }                                                                                            \
  unsigned hookMask() const override { return hooksOf(this); }                                 \
  std::unique_ptr<ld::Component> clone() const override { return std::make_unique<T>(*this); } \
                                                                                               \
 private:

/// A new small number for a concrete component class; LD_COMPONENT calls it once per class.
int NextComponentTypeIndex();

/// The per-frame call moments a behaviour class may override, as bits of Component::hookMask().
enum HookBits : unsigned { kFrameHook = 1, kPhysicsStepHook = 2, kEveryHook = 3 };

/// Base of everything attached to a GameObject.
class Component {
 public:
  /// Switched on and attached to nothing.
  Component() = default;
  /// Copies the switch only; the copy is attached by its new object.
  Component(const Component& o) : enabled_(o.enabled_) {}
  Component& operator=(const Component&) = delete;
  /// Destroys through the base.
  virtual ~Component() = default;

  /// The registered type name (the class name).
  virtual const char* typeName() const = 0;
  /// The concrete class's small number (see NextComponentTypeIndex); fixed for the process.
  virtual int typeIndex() const = 0;
  /// The per-frame call moments (HookBits) the concrete class overrides; fixed for the class.
  virtual unsigned hookMask() const { return kEveryHook; }
  /// A copy with the same field values, not yet attached to any object.
  virtual std::unique_ptr<Component> clone() const = 0;
  /// Describes the fields that scenes may set and scripts may read, and the named handlers.
  virtual void describe(FieldList&) {}

  /// The object this component is attached to.
  GameObject& gameObject() const { return *owner_; }
  /// The owning object's transform.
  Transform& transform() const;
  /// Whether the component is switched on (a switched-off renderer draws nothing).
  bool enabled() const { return enabled_; }
  /// Switches the component on or off.
  virtual void setEnabled(bool on) { enabled_ = on; }
  /// Whether the component is marked for removal from its object.
  bool removed() const { return removed_; }

 protected:
  friend class GameObject;
  friend class Scene;
  GameObject* owner_ = nullptr;
  bool enabled_ = true;
  bool removed_ = false;
};

/// Base of the game's behaviours: hooks for every call moment, timed routines, scheduled calls.
/// Hooks run on the game thread only; see Runtime for the order within a frame.
class Behaviour : public Component {
 public:
  /// A behaviour not yet created or started.
  Behaviour() = default;
  /// Copies the field values; the copy is created and started afresh.
  Behaviour(const Behaviour& o) : Component(o) {}
  ~Behaviour() override;

  /// Creation: once, when the object is first active in the scene (before `onActivate`).
  virtual void onCreate() {}
  /// First frame: once, at the start of the first frame in which the behaviour is active.
  virtual void onFirstFrame() {}
  /// Activation: whenever the object becomes active in the hierarchy (also after creation).
  virtual void onActivate() {}
  /// Deactivation: whenever the object stops being active in the hierarchy.
  virtual void onDeactivate() {}
  /// Every frame, after the frame's physics steps.
  virtual void onFrame() {}
  /// Every physics step, before the physics engine moves the bodies.
  virtual void onPhysicsStep() {}
  /// A contact began with `other` and at least one of the two colliders is a trigger.
  virtual void onTrigger(GameObject& /*other*/) {}
  /// A contact began with `other` and both colliders are solid.
  virtual void onCollision(GameObject& /*other*/) {}
  /// The behaviour is about to be destroyed with its scene or its object.
  virtual void onDestroy() {}

  /// Starts a timed routine owned by this behaviour; its first step runs at once.
  /// Routines stop when the object is deactivated.
  void startCoroutine(Routine r);
  /// Stops every routine of this behaviour.
  void stopAllCoroutines();
  /// Runs the handler registered as `name` (see FieldList::handler) `seconds` of game time from
  /// now. Scheduled calls survive deactivation and cannot be cancelled.
  void invoke(std::string_view name, float seconds);
  /// Calls the handler registered under `name` now; false when there is none.
  bool callHandler(std::string_view name);

  /// Engine bookkeeping: whether the first-frame hook has run.
  bool started() const { return started_; }
  /// Engine bookkeeping: whether the creation hook has run.
  bool created() const { return created_; }

 private:
  friend class Scene;
  friend class Runtime;
  friend class GameObject;
  bool started_ = false;
  bool created_ = false;
};

/// A hook the class of `hook` declares itself: `bit`. The frame walks only behaviours whose class
/// has the hook, as calling the empty one of Behaviour does nothing.
template <class C>
constexpr unsigned HookBit(void (C::*)(), unsigned bit) {
  return bit;
}
/// Behaviour's own empty hook: no bit.
constexpr unsigned HookBit(void (Behaviour::*)(), unsigned) { return 0; }

/// `c` as a T (its class or any base or interface of it), or null; any thread. Each pair of
/// concrete class and T is checked with a real cast once, then answered from a table, so that
/// the frame's lookups cost no string compares.
template <class T>
T* As(Component* c) {
  constexpr int kKnown = 512;
  static std::atomic<signed char> known[kKnown];  // 0 not yet asked, 1 is a T, -1 is not
  if (!c) return nullptr;
  const int i = c->typeIndex();
  if (i < 0 || i >= kKnown) return dynamic_cast<T*>(c);
  signed char k = known[i].load(std::memory_order_relaxed);
  if (k == 0) {
    k = dynamic_cast<T*>(c) ? 1 : -1;
    known[i].store(k, std::memory_order_relaxed);
  }
  if (k < 0) return nullptr;
  if constexpr (std::is_base_of_v<Component, T>) return static_cast<T*>(c);
  else return dynamic_cast<T*>(c);  // an interface beside Component: a cross cast
}
/// `c` as a T, or null (see the non-const form).
template <class T>
const T* As(const Component* c) {
  return As<T>(const_cast<Component*>(c));
}

/// Looks up the handler `name` that `b` registers in describe, copying it into `out`; null when
/// there is none. Safe to call from hooks and handlers.
const HandlerInfo* FindHandler(Behaviour& b, std::string_view name, HandlerInfo& out);

}  // namespace ld
