// The shield has no rules of its own: projectiles, meteoroids and bombs react to its tag.
#include "powerups/Deflector.h"

#include "core/Helper.h"
#include "platform/runtime.h"

void Deflector::describe(ld::FieldList& f) { f.handler<&Deflector::DisablePlayer>("DisablePlayer"); }

void Deflector::onActivate() { helper = Helper::instance; }

void Deflector::DisablePlayer() {
  if (ld::GameObject* star = ld::findWithTag("Player")) star->setActive(false);
}
