// The camera locked to the star, the shake trigger and the power-up animation trigger.
#include "core/CameraShake.h"

#include "platform/render.h"

void Cameramovement::Describe(ld::FieldList& f) {
  f.add("player", player);
  f.add("offset", offset);
}

void Cameramovement::onPhysicsStep() {
  // A deactivated star still exists, so the camera stays over its last place.
  if (player) transform().setPosition(player->transform().position() + offset);
}

void CameraShake::Describe(ld::FieldList& f) {
  f.ref("camAnim", camAnim);
  f.handler<&CameraShake::camShake>("camShake");
}

void CameraShake::camShake() {
  if (camAnim) camAnim->SetTrigger("shake");
}

void powerUpanim::Describe(ld::FieldList& f) {
  f.ref("lvlupanim", lvlupanim);
  f.handler<&powerUpanim::lvlup>("lvlup");
}

void powerUpanim::lvlup() {
  if (lvlupanim) lvlupanim->SetTrigger("powerUp");
}
