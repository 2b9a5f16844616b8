// Registers this folder's behaviours for scene files.
#include "platform/registry.h"

void RegisterPowerupTypes(ld::TypeRegistry& r) {
  (void)r;
}
