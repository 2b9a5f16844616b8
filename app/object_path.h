#pragma once
// Object paths as scripts and tests spell them: "HUD/Bar", "templates/Shot", and "Name[2]" for
// the third of the objects that share a path, in the order a scene search finds them.
#include <string_view>

namespace ld {
class GameObject;
class Scene;

/// The object at `path` in `scene`, or null. Each name may carry an index ("Pool/Copy[3]",
/// "Enemy[1]/Gun"): the index counts, from 0, the objects of that name at that depth among
/// those that the path before it leads to, in creation and child order. Without indices this is
/// the scene's own search.
GameObject* FindObjectByPath(const Scene& scene, std::string_view path);

}  // namespace ld
