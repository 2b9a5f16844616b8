/*
 * Describes every field here itself, because this meteoroid derives straight from MeteoroidCore
 * and so has no describeFiring, which the orange and purple ones use.
 */
#include "meteoroids/YellowEnemy.h"

void YellowEnemy::describe(ld::FieldList& f) {
  f.add("distancebtwbody", distancebtwbody);
  f.add("moveSpeed", moveSpeed);
  f.add("MaxDistanceRange", MaxDistanceRange);
  f.add("Fracc", Fracc);
  f.add("direction", direction);
  f.ref("rgbdy", rgbdy);
  f.add("Playerposition", Playerposition);
  f.ref("helper", helper);
  f.ref("camerShake", camerShake);
  f.add("destroyeffect", destroyeffect);
  f.add("Rippleeffect", Rippleeffect);
}
