// The star's side of death and revive: the revive dialog one second after a fatal hit.
#include "core/PlayerController.h"

void PlayerController::reviveDialog() {}
void PlayerController::onDead() {}
