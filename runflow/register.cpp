// Registers this folder's behaviours for scene files.
#include "platform/registry.h"
#include "runflow/AdManager.h"

void RegisterRunflowTypes(ld::TypeRegistry& r) { r.add<AdManager>(); }
