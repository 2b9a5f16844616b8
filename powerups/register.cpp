// Registers this folder's behaviours for scene files.
#include "platform/registry.h"
#include "powerups/Deflector.h"
#include "powerups/PowerCues.h"
#include "powerups/PowerUps.h"
#include "powerups/UIController.h"

// Adds one registry entry per type; a scene file that names a component type without an entry is
// refused as an unknown component type.
void RegisterPowerupTypes(ld::TypeRegistry& r) {
  r.add<UIController>();
  r.add<RedPowerUp>();
  r.add<BluePowerUp>();
  r.add<YellowPowerUp>();
  r.add<CyanPowerUp>();
  r.add<PurplePowerUp>();
  r.add<OrangePowerUp>();
  r.add<Deflector>();
  r.add<PowerCues>();
}
