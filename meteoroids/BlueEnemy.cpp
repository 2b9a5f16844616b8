/*
 * Describes the shared firing fields with the blue reload tint passed in among them.
 */
#include "meteoroids/BlueEnemy.h"

void BlueEnemy::describe(ld::FieldList& f) { describeFiring(f, "EnemyBlueReload", EnemyBlueReload); }
