/*
 * Describes the shared firing fields, then the sprite and its colour.
 */
#include "meteoroids/PurpleEnemy.h"

void PurpleEnemy::describe(ld::FieldList& f) {
  describeFiring(f, "EnemyRedReload", EnemyRedReload);
  f.ref("renderer", renderer);
  f.add("color", color);
}
