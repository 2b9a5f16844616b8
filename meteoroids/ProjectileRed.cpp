#include "meteoroids/ProjectileRed.h"

void ProjectileRed::Describe(ld::FieldList& f) { describeFlight(f, "destroyeffcprojectile", destroyeffcprojectile); }
