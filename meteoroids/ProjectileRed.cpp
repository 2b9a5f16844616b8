#include "meteoroids/ProjectileRed.h"

void ProjectileRed::Describe(ld::FieldList& f) {
  f.ref("rgbdy", rgbdy);
  f.add("speed", speed);
  f.add("bouncevelocity", bouncevelocity);
  f.ref("helper", helper);
  f.add("destroyTime", destroyTime);
  f.add("OnShoot", OnShoot);
  f.ref("camerShake", camerShake);
  f.add("destroyeffect", destroyeffect);
  f.add("Rippleeffect", Rippleeffect);
  f.add("destroyeffcprojectile", destroyeffcprojectile);
  f.add("deflectordestroyeff", deflectordestroyeff);
}
