#pragma once
// Reads scene files (docs/scene-format.md) into Scenes, and sets single described fields from
// the same JSON spelling (scripts use that to change a field in a running game).
#include <memory>
#include <string>
#include <string_view>

#include "fields.h"
#include "registry.h"
#include "scene.h"

namespace ld {

/// Loads `fileName` (relative to `scenesDir`, e.g. "play.json") with its includes into a new
/// scene. Returns null and sets `error` to one line naming the file, the JSON path and the fault
/// when the scene is refused. Safe to call from any thread (it touches no runtime).
std::unique_ptr<Scene> LoadSceneFile(const std::string& scenesDir, const std::string& fileName,
                                     const TypeRegistry& registry, std::string& error);

/// Sets the field `f` from `jsonText` in the scene-file spelling; references resolve in `scene`.
/// False with a one-line `error` (and the field unchanged) when the value does not fit.
bool SetFieldFromJson(const FieldInfo& f, std::string_view jsonText, Scene& scene, std::string& error);

/// The name path by which scene files refer to `obj` ("HUD/Bar", "templates/Red/ShotPoint").
std::string ReferencePath(const GameObject& obj);

}  // namespace ld
