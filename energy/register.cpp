// Registers this folder's behaviours for scene files.
#include "energy/ChargerPoints.h"
#include "energy/Progress.h"
#include "energy/ShootingStarSpawner.h"
#include "energy/dummystar.h"
#include "energy/shootingstar.h"
#include "energy/startStarSpawner.h"
#include "platform/registry.h"

// Progress and LowPowerUp share one header, so a new behaviour needs its own line here even when
// its header is already included.
void RegisterEnergyTypes(ld::TypeRegistry& r) {
  r.add<Progress>();
  r.add<LowPowerUp>();
  r.add<ChargerPoints>();
  r.add<ShootingStarSpawner>();
  r.add<shootingstar>();
  r.add<startStarSpawner>();
  r.add<dummystar>();
}
