// Registers this folder's behaviours for scene files.
#include "levels/Score.h"
#include "levels/SpawnerManager.h"
#include "platform/registry.h"

void RegisterLevelTypes(ld::TypeRegistry& r) {
  r.add<SpawnerManager>();
  r.add<Score>();
}
