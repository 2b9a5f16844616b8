// Registers this folder's behaviours for scene files.
#include "platform/registry.h"

void RegisterRunflowTypes(ld::TypeRegistry& r) {
  (void)r;
}
