#include "meteoroids/BlueEnemy.h"

void BlueEnemy::Describe(ld::FieldList& f) {
  describeFiring(f, "EnemyBlueReload", EnemyBlueReload);
}
