#include "meteoroids/OrangeProjectile.h"

void OrangeProjectile::Describe(ld::FieldList& f) { describeFlight(f, "destroyeffcprojectile", destroyeffcprojectile); }
