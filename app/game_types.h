#pragma once
// Every component type the scenes may name: the engine's own and each game folder's.
#include "platform/registry.h"

/// Adds each game folder's behaviours to `r` (defined in that folder's register.cpp); called
/// once, by MakeGameRegistry.
void RegisterCoreTypes(ld::TypeRegistry& r);
void RegisterEnergyTypes(ld::TypeRegistry& r);     ///< energy/register.cpp
void RegisterMeteoroidTypes(ld::TypeRegistry& r);  ///< meteoroids/register.cpp
void RegisterLevelTypes(ld::TypeRegistry& r);      ///< levels/register.cpp
void RegisterPowerupTypes(ld::TypeRegistry& r);    ///< powerups/register.cpp
void RegisterRunflowTypes(ld::TypeRegistry& r);    ///< runflow/register.cpp
void RegisterFrontendTypes(ld::TypeRegistry& r);   ///< frontend/register.cpp

/// The registry with every type of the engine and the game.
inline ld::TypeRegistry MakeGameRegistry() {
  ld::TypeRegistry r;
  ld::RegisterPlatformComponents(r);
  RegisterCoreTypes(r);
  RegisterEnergyTypes(r);
  RegisterMeteoroidTypes(r);
  RegisterLevelTypes(r);
  RegisterPowerupTypes(r);
  RegisterRunflowTypes(r);
  RegisterFrontendTypes(r);
  return r;
}
