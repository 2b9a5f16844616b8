/*
 * Passes the orange reload tint to the shared firing description.
 */
#include "meteoroids/OrangeEnemy.h"

void OrangeEnemy::describe(ld::FieldList& f) { describeFiring(f, "EnemyOrangeReload", EnemyOrangeReload); }
