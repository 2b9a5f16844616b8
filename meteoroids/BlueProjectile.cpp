/*
 * Passes its fizzle template to describeFlight under the field's own name.
 */
#include "meteoroids/BlueProjectile.h"

void BlueProjectile::describe(ld::FieldList& f) {
  describeFlight(f, "destroyprojectileeff", destroyprojectileeff);
}
