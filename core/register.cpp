// Registers this folder's behaviours for scene files.
#include "core/CameraShake.h"
#include "core/GameManager.h"
#include "core/Helper.h"
#include "core/PlayerController.h"
#include "platform/registry.h"

// Hands each behaviour class declared in the four core headers to the caller's registry, by type
// alone, without arguments.
void RegisterCoreTypes(ld::TypeRegistry& r) {
  r.add<Helper>();
  r.add<GameManager>();
  r.add<PlayerController>();
  r.add<Cameramovement>();
  r.add<CameraShake>();
  r.add<powerUpanim>();
}
