// The camera locked to the star, the shake trigger and the power-up animation trigger.
#include "core/CameraShake.h"

#include "platform/render.h"

void Cameramovement::describe(ld::FieldList& f) {
  f.add("player", player);
  f.add("offset", offset);
}

void Cameramovement::onPhysicsStep() {
  // A deactivated star still exists, so the camera stays over its last place.
  if (player) transform().setPosition(player->transform().position() + offset);
}

void CameraShake::describe(ld::FieldList& f) {
  f.ref("camAnim", camAnim);
  f.handler<&CameraShake::camShake>("camShake");
}

void CameraShake::camShake() {
  if (camAnim) camAnim->setTrigger("shake");
}

void powerUpanim::describe(ld::FieldList& f) {
  f.ref("lvlupanim", lvlupanim);
  f.handler<&powerUpanim::lvlup>("lvlup");
}

void powerUpanim::lvlup() {
  if (lvlupanim) lvlupanim->setTrigger("powerUp");
}
