#include "meteoroids/OrangeEnemy.h"

void OrangeEnemy::Describe(ld::FieldList& f) {
  f.add("canshoot", canshoot);
  f.add("distancebtwbody", distancebtwbody);
  f.add("shootDelay", shootDelay);
  f.add("repelRange", repelRange);
  f.add("repelAmount", repelAmount);
  f.add("timeLeft", timeLeft);
  f.add("moveSpeed", moveSpeed);
  f.add("MaxProjectileRange", MaxProjectileRange);
  f.add("MaxDistanceRange", MaxDistanceRange);
  f.add("StoppingDistance", StoppingDistance);
  f.add("RetreatDistance", RetreatDistance);
  f.add("Isahead", Isahead);
  f.add("Fracc", Fracc);
  f.add("Revacc", Revacc);
  f.add("shotpoint", shotpoint);
  f.add("skin", skin);
  f.add("direction", direction);
  f.ref("rgbdy", rgbdy);
  f.add("Playerposition", Playerposition);
  f.add("EnemyOrangeReload", EnemyOrangeReload);
  f.add("Default", Default);
  f.ref("helper", helper);
  f.ref("sr", sr);
  f.ref("camerShake", camerShake);
  f.add("destroyeffect", destroyeffect);
  f.add("Rippleeffect", Rippleeffect);
}
