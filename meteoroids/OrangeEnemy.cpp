#include "meteoroids/OrangeEnemy.h"

void OrangeEnemy::Describe(ld::FieldList& f) {
  describeFiring(f, "EnemyOrangeReload", EnemyOrangeReload);
}
