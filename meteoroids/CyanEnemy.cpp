/*
 * Describes the cyan meteoroid's fields one by one, since it derives straight from MeteoroidCore
 * and has no describeFiring to call; the shared steps there read and write these same fields.
 */
#include "meteoroids/CyanEnemy.h"

void CyanEnemy::describe(ld::FieldList& f) {
  f.add("shotpoint", shotpoint);
  f.add("distancebtwbody", distancebtwbody);
  f.add("direction", direction);
  // Passed with ref, like the other pointers that setUp() looks up again on each activation.
  f.ref("rgbdy", rgbdy);
  f.add("Playerposition", Playerposition);
  f.add("EnemyYellowReload", EnemyYellowReload);
  f.add("Default", Default);
  f.add("shootDelay", shootDelay);
  f.add("repelRange", repelRange);
  f.add("repelAmount", repelAmount);
  f.add("timeLeft", timeLeft);
  f.add("moveSpeed", moveSpeed);
  f.add("MaxProjectileRange", MaxProjectileRange);
  f.add("MaxDistanceRange", MaxDistanceRange);
  f.add("StoppingDistance", StoppingDistance);
  f.add("RetreatDistance", RetreatDistance);
  f.ref("helper", helper);
  f.ref("camerShake", camerShake);
  f.add("destroyeffect", destroyeffect);
  f.add("Rippleeffect", Rippleeffect);
  f.ref("sr", sr);
}
