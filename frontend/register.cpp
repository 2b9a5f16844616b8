// Registers this folder's behaviours for scene files.
#include "frontend/AudioManager.h"
#include "frontend/StartMenu.h"
#include "platform/registry.h"

void RegisterFrontendTypes(ld::TypeRegistry& r) {
  r.add<StartMenu>();
  r.add<AudioManager>();
  r.add<AudioManagerStart>();
}
