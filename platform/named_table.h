#pragma once
// A small table of values by name, in the order they were first given: what a game registers
// with the engine at start-up (looks, clips, colours) and the engine looks up while running.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ld {

/// Values by exact name; a name given again replaces its value and keeps its place.
template <class T>
class NamedTable {
 public:
  /// One name and its value.
  struct Entry {
    std::string name;  ///< the name, compared exactly
    T value;           ///< its value
  };

  /// Sets the value under `name`.
  void set(std::string name, T value) {
    for (auto& e : entries_)
      if (e.name == name) {
        e.value = std::move(value);
        return;
      }
    entries_.push_back({std::move(name), std::move(value)});
  }

  /// The value under `name`, or null.
  const T* find(std::string_view name) const {
    for (const auto& e : entries_)
      if (e.name == name) return &e.value;
    return nullptr;
  }

  /// Every entry, in the order the names were first set.
  const std::vector<Entry>& entries() const { return entries_; }

 private:
  std::vector<Entry> entries_;
};

}  // namespace ld
