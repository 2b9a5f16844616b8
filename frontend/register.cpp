// Registers this folder's behaviours for scene files.
#include "platform/registry.h"

void RegisterFrontendTypes(ld::TypeRegistry& r) {
  (void)r;
}
