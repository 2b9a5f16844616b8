/*
 * Loads the scene one index down: from 1 it loads 0, from 0 it only logs.
 */
#include "runflow/ReturnHome.h"

#include "platform/runtime.h"

void LoadSceneBelow() {
  const int below = ld::Scenes::activeIndex() - 1;
  if (below < 0) {
    ld::Log::write("No scene below the active one to return to");
    return;
  }
  ld::Scenes::load(below);
}
