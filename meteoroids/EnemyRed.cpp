/*
 * Describes the shared firing fields with the red reload tint passed in among them.
 */
#include "meteoroids/EnemyRed.h"

void EnemyRed::describe(ld::FieldList& f) { describeFiring(f, "EnemyRedReload", EnemyRedReload); }
