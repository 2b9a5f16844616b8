// Registers this folder's behaviours for scene files.
#include "meteoroids/BlueEnemy.h"
#include "meteoroids/BlueProjectile.h"
#include "meteoroids/CyanEnemy.h"
#include "meteoroids/CyanProjectile.h"
#include "meteoroids/EnemyRed.h"
#include "meteoroids/ObjectPooler.h"
#include "meteoroids/OrangeEnemy.h"
#include "meteoroids/OrangeProjectile.h"
#include "meteoroids/ProjectilePooler.h"
#include "meteoroids/ProjectileRed.h"
#include "meteoroids/PurpleEnemy.h"
#include "meteoroids/YellowEnemy.h"
#include "platform/registry.h"

// The shared bases such as ProjectileFlight are templates, so each concrete class built on them is
// added by itself. A new meteoroid or projectile class needs its own include and its own line here
// before scene files can use it.
void RegisterMeteoroidTypes(ld::TypeRegistry& r) {
  r.add<ObjectPooler>();
  r.add<ProjectilePooler>();
  r.add<EnemyRed>();
  r.add<BlueEnemy>();
  r.add<OrangeEnemy>();
  r.add<PurpleEnemy>();
  r.add<CyanEnemy>();
  r.add<YellowEnemy>();
  r.add<ProjectileRed>();
  r.add<BlueProjectile>();
  r.add<OrangeProjectile>();
  r.add<CyanProjectile>();
}
