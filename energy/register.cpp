// Registers this folder's behaviours for scene files.
#include "platform/registry.h"

void RegisterEnergyTypes(ld::TypeRegistry& r) {
  (void)r;
}
