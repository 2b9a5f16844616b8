// Registers this folder's behaviours for scene files.
#include "platform/registry.h"

void RegisterMeteoroidTypes(ld::TypeRegistry& r) {
  (void)r;
}
