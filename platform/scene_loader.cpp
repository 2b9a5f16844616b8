// Scene files to scenes (in progress).
#include "platform/scene_loader.h"

namespace ld {

std::unique_ptr<Scene> LoadSceneFile(const std::string& scenesDir, const std::string& fileName,
                                     const TypeRegistry& registry, std::string& error) {
  error = scenesDir + "/" + fileName + ": the scene loader is not finished";
  return nullptr;
}

bool SetFieldFromJson(const FieldInfo& f, std::string_view jsonText, Scene& scene, std::string& error) {
  error = "not finished";
  return false;
}

std::string ReferencePath(const GameObject& obj) {
  std::string p = obj.name;
  for (auto* q = obj.parent(); q; q = q->parent()) p = q->name + "/" + p;
  return obj.isTemplate() ? "templates/" + p : p;
}

}  // namespace ld
