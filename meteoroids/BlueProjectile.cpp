#include "meteoroids/BlueProjectile.h"

void BlueProjectile::Describe(ld::FieldList& f) { describeFlight(f, "destroyprojectileeff", destroyprojectileeff); }
