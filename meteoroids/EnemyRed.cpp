#include "meteoroids/EnemyRed.h"

void EnemyRed::Describe(ld::FieldList& f) {
  describeFiring(f, "EnemyRedReload", EnemyRedReload);
}
