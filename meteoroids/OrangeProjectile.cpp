/*
 * Describes the shared flight fields plus this shot's own fizzle template.
 */
#include "meteoroids/OrangeProjectile.h"

void OrangeProjectile::describe(ld::FieldList& f) {
  describeFlight(f, "destroyeffcprojectile", destroyeffcprojectile);
}
