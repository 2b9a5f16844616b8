#pragma once
// Component types by name, so scene files can say {"type": "Spinner", ...}.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "component.h"

namespace ld {

/// Makes components from their registered type names.
class TypeRegistry {
 public:
  /// Registers T under T::kTypeName.
  template <class T>
  void add() {
    makers_[T::kTypeName] = [] { return std::unique_ptr<Component>(std::make_unique<T>()); };
  }
  /// A new default-constructed component of the named type, or null when unknown.
  std::unique_ptr<Component> create(std::string_view name) const {
    auto it = makers_.find(name);
    return it == makers_.end() ? nullptr : it->second();
  }
  /// Whether a maker is registered under `name`.
  bool has(std::string_view name) const { return makers_.find(name) != makers_.end(); }
  /// Every registered name, sorted.
  std::vector<std::string> names() const {
    std::vector<std::string> out;
    for (auto& [k, v] : makers_) out.push_back(k);
    return out;
  }

 private:
  std::map<std::string, std::function<std::unique_ptr<Component>()>, std::less<>> makers_;
};

/// Registers the engine's own components (bodies, colliders, sprites, widgets, audio channels).
void RegisterPlatformComponents(TypeRegistry& r);

}  // namespace ld
