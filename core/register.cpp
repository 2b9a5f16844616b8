// Registers this folder's behaviours for scene files.
#include "platform/registry.h"

void RegisterCoreTypes(ld::TypeRegistry& r) {
  (void)r;
}
