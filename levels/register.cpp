// Registers this folder's behaviours for scene files.
#include "platform/registry.h"

void RegisterLevelTypes(ld::TypeRegistry& r) {
  (void)r;
}
