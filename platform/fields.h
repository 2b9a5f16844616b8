#pragma once
// Field and handler descriptions: how a component tells the scene loader, scripts, copies and
// state hashes which of its members are data, and which of its operations may be called by name.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "math.h"

namespace ld {

class GameObject;
class Component;
class Behaviour;
class FieldList;

/// What kind of value a described field holds.
enum class FieldKind {
  Bool,  ///< true or false
  Int,
  Float,
  String,
  Vec2,
  Vec3,
  Color,
  Object,      ///< GameObject*: an object of the scene or a template, by name path
  Component,   ///< T*: a component of type T on the object named by a path
  ObjectList,  ///< std::vector<GameObject*>
  Vec2List,    ///< std::vector<Vec2>: polygon and edge points
  Records,     ///< std::vector<R> where R has `void describe(FieldList&)`
};

/// One described field: its name, kind and where it lives.
struct FieldInfo {
  std::string_view name;  ///< the field's name in scene files and scripts
  FieldKind kind;         ///< what it holds
  void* ptr;              ///< the member itself
  /// Component fields: read the referenced component.
  ld::Component* (*getComponent)(void* ptr) = nullptr;
  /// Component fields: point the field at the matching component of `go` (or null).
  void (*setComponent)(void* ptr, GameObject* go) = nullptr;
  /// Component fields: the referenced type's registered name, for messages.
  const char* componentType = nullptr;
  /// Records fields: element count, resize, and description of element i.
  std::size_t (*recordCount)(void* ptr) = nullptr;
  /// Records fields: sets the element count.
  void (*recordResize)(void* ptr, std::size_t n) = nullptr;
  /// Records fields: describes element i into `out`.
  void (*recordDescribe)(void* ptr, std::size_t i, FieldList& out) = nullptr;
};

/// An operation that can be called by name: button bindings, scheduled calls, scripts.
struct HandlerInfo {
  std::string_view name;                                ///< the name bindings and scheduled calls use
  void (*call)(Behaviour* self) = nullptr;              ///< no argument
  void (*callBool)(Behaviour* self, bool v) = nullptr;  ///< toggles pass their new state
  void (*callInt)(Behaviour* self, int v) = nullptr;    ///< an int argument
};

/// The registered type name of `c`, or "null".
const char* TypeNameOf(const ld::Component* c);

/// Collects the descriptions of one component. Components fill it in `describe`.
class FieldList {
 public:
  /// Describes a true-or-false field.
  void add(std::string_view n, bool& v) { push(n, FieldKind::Bool, &v); }
  /// Describes a whole-number field.
  void add(std::string_view n, int& v) { push(n, FieldKind::Int, &v); }
  /// Describes a number field.
  void add(std::string_view n, float& v) { push(n, FieldKind::Float, &v); }
  /// Describes a text field.
  void add(std::string_view n, std::string& v) { push(n, FieldKind::String, &v); }
  /// Describes a 2D vector field.
  void add(std::string_view n, Vec2& v) { push(n, FieldKind::Vec2, &v); }
  /// Describes a 3D vector field.
  void add(std::string_view n, Vec3& v) { push(n, FieldKind::Vec3, &v); }
  /// Describes a colour field.
  void add(std::string_view n, Color& v) { push(n, FieldKind::Color, &v); }
  /// Describes an object reference (scene object or template).
  void add(std::string_view n, GameObject*& v) { push(n, FieldKind::Object, &v); }
  /// Describes a list of object references.
  void add(std::string_view n, std::vector<GameObject*>& v) { push(n, FieldKind::ObjectList, &v); }
  /// Describes a list of points.
  void add(std::string_view n, std::vector<Vec2>& v) { push(n, FieldKind::Vec2List, &v); }

  /// Describes a reference to a component of type T, given in scenes as the owning object's path.
  template <class T>
  void ref(std::string_view n, T*& v);

  /// Describes a list of plain records (each with `void describe(FieldList&)`).
  template <class R>
  void records(std::string_view n, std::vector<R>& v) {
    FieldInfo f{n, FieldKind::Records, &v};
    f.recordCount = [](void* p) { return static_cast<std::vector<R>*>(p)->size(); };
    f.recordResize = [](void* p, std::size_t k) { static_cast<std::vector<R>*>(p)->resize(k); };
    f.recordDescribe = [](void* p, std::size_t i, FieldList& out) {
      (*static_cast<std::vector<R>*>(p))[i].describe(out);
    };
    fields_.push_back(f);
  }

  /// Registers the member operation `M` (void(), void(bool) or void(int)) under `n`.
  template <auto M>
  void handler(std::string_view n);

  /// The fields described so far, in order.
  const std::vector<FieldInfo>& fields() const { return fields_; }
  /// The handlers registered so far, in order.
  const std::vector<HandlerInfo>& handlers() const { return handlers_; }
  /// The field named `n`, or null.
  const FieldInfo* find(std::string_view n) const {
    for (auto& f : fields_)
      if (f.name == n) return &f;
    return nullptr;
  }
  /// The handler named `n`, or null.
  const HandlerInfo* findHandler(std::string_view n) const {
    for (auto& h : handlers_)
      if (h.name == n) return &h;
    return nullptr;
  }
  /// Forgets every field and handler (for reuse).
  void clear() {
    fields_.clear();
    handlers_.clear();
  }

 private:
  void push(std::string_view n, FieldKind k, void* p) { fields_.push_back(FieldInfo{n, k, p}); }
  std::vector<FieldInfo> fields_;
  std::vector<HandlerInfo> handlers_;
};

}  // namespace ld
