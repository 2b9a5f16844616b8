/*
 * Describes the shared flight fields plus this shot's own fizzle template.
 */
#include "meteoroids/ProjectileRed.h"

void ProjectileRed::describe(ld::FieldList& f) {
  describeFlight(f, "destroyeffcprojectile", destroyeffcprojectile);
}
