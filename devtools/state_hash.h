#pragma once
// Hashes of the game state for exact replays: every active object's path, active flag,
// transform and described fields, floats by their bit patterns, in creation order.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/hash.h"

namespace ld {

/// Where state hashes and recording checksums start instead of the FNV-1a basis (a digit short
/// of it). Every recording made so far depends on it, so it stays.
inline constexpr uint64_t kStateHashStart = 1469598103934665603ull;

}  // namespace ld

namespace ld {

class Scene;
class GameObject;

/// The hash of one active object and of each of its parts (active flag, transform, fields).
struct ObjectHash {
  std::string path;             ///< the name path; a repeated path gets "#2", "#3", ...
  uint64_t hash = 0;            ///< over every part
  std::vector<uint32_t> parts;  ///< one hash per part, in PartNames order
};

/// The state of a scene at one moment.
struct StateHash {
  uint64_t total = 0;               ///< over every object's path and hash
  std::vector<ObjectHash> objects;  ///< in creation order
};

/// Hashes every active object of `scene` into `out` (its vectors are reused).
void HashScene(const Scene& scene, StateHash& out);

/// The names of the parts that HashScene hashes for `obj` ("active", "transform", "Type.field").
std::vector<std::string> PartNames(const GameObject& obj);

}  // namespace ld

#include "platform/component.h"

namespace ld {

/// A behaviour that a tool attaches to a scene to watch the run; it is no part of the game's
/// state, so state hashes leave it out.
class ToolBehaviour : public Behaviour {};

}  // namespace ld
