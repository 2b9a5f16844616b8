/*
 * Resolves an object path one name at a time: it splits an optional index off each name, gathers
 * the matching objects below those found so far, and keeps only the indexed one before going
 * deeper. A path with no bracket goes straight to the scene's own search.
 */
#include "app/object_path.h"

#include <charconv>
#include <vector>

#include "platform/object.h"
#include "platform/scene.h"

namespace ld {
namespace {

constexpr std::string_view kTemplates = "templates/";

/// One name of a path and its index, -1 when none was given; false when the index is malformed.
bool SplitIndex(std::string_view word, std::string_view& name, int& index) {
  index = -1;
  name = word;
  if (word.empty() || word.back() != ']') return true;
  auto open = word.rfind('[');
  if (open == std::string_view::npos || open == 0) return false;
  std::string_view digits = word.substr(open + 1, word.size() - open - 2);
  auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), index);
  // from_chars stops at the first odd character, so the end check refuses "2x"; "[]" fails to
  // parse, and "-1" is refused because -1 already means no index.
  if (ec != std::errc() || end != digits.data() + digits.size() || index < 0) return false;
  name = word.substr(0, open);
  return true;
}

}  // namespace

GameObject* FindObjectByPath(const Scene& scene, std::string_view path) {
  if (path.find('[') == std::string_view::npos) return scene.find(path);
  const std::vector<GameObject*>* roots = &scene.objects();
  if (path.substr(0, kTemplates.size()) == kTemplates) {
    path.remove_prefix(kTemplates.size());
    roots = &scene.templates();
  }
  std::vector<GameObject*> level, next;
  bool first = true;
  while (!path.empty()) {
    const std::size_t slash = path.find('/');
    std::string_view name;
    int index = -1;
    if (!SplitIndex(path.substr(0, slash), name, index) || name.empty()) return nullptr;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    next.clear();
    if (first) {
      for (GameObject* o : *roots)
        if (!o->parent() && o->name == name) next.push_back(o);
    } else {
      // Without an index every match carries on, so "Enemy[0]/Part/Gun[1]" counts guns across all
      // the parts, parent by parent.
      for (GameObject* p : level)
        for (GameObject* c : p->children())
          if (c->name == name) next.push_back(c);
    }
    if (index >= 0) {
      if (index >= int(next.size())) return nullptr;
      GameObject* picked = next[std::size_t(index)];
      next.assign(1, picked);
    }
    level.swap(next);
    first = false;
  }
  return level.empty() ? nullptr : level.front();
}

}  // namespace ld
