// Shared meteoroid actions (see MeteoroidActions.h).
#include "meteoroids/MeteoroidActions.h"

#include <string>

#include "core/CameraShake.h"
#include "core/Helper.h"
#include "energy/Progress.h"
#include "meteoroids/MeteoroidTraits.h"
#include "meteoroids/ObjectPooler.h"
#include "meteoroids/ProjectilePooler.h"
#include "platform/runtime.h"

namespace meteoroid {

void SpawnShot(const char* tag, ld::GameObject* shotPoint, ld::GameObject& self) {
  ProjectilePooler* pooler = ProjectilePooler::Instance;
  ld::GameObject* shot = pooler ? pooler->SpawnObjects(tag) : nullptr;
  if (!shot) {
    ld::Log::write("null projectile");
    return;
  }
  // Without a shot point the shot starts at the meteoroid's own centre, with its rotation.
  const ld::Transform& from = shotPoint ? shotPoint->transform() : self.transform();
  shot->transform().setPosition(from.position());
  shot->transform().setRotation(from.rotation());
  // Activated last, so that activation handlers find the shot already in place.
  shot->setActive(true);
}

void ShowEffect(ld::GameObject* effect, ld::Vec3 at) {
  if (effect) ld::instantiate(effect, at, 0);
}

// Deactivates `self` but keeps it alive: MeteoroidCore::killedBy still reads its position
// afterwards for the charge points and the drop.
void Die(ld::GameObject& self, ld::GameObject* explosion, ld::GameObject* ripple, CameraShake* shake) {
  ld::Vec3 at = self.transform().position();
  ShowEffect(explosion, at);
  ShowEffect(ripple, at);
  self.setActive(false);
  if (shake) shake->camShake();
}

void LeaveChargePoints(ld::GameObject& self) {
  ObjectPooler* pooler = ObjectPooler::Instance;
  for (int i = 0; i < 4; ++i) {
    ld::GameObject* point = pooler ? pooler->SpawnPoints() : nullptr;
    if (!point) {
      ld::Log::write("No points");
      // Points placed in earlier turns stay; if the third request fails, two remain.
      return;
    }
    point->transform().setPosition(self.transform().position());
    point->transform().setRotation(self.transform().rotation());
    point->setActive(true);
  }
}

// Tests whether a drop is allowed before drawing, so a blocked drop neither uses a random number
// nor logs one.
void DropPowerUp(const MeteoroidTraits& traits, Helper* helper, ld::GameObject& self) {
  const Power& power = PowerOf(traits.power);
  // The traits name a power, whose `pickup` member pointer selects that colour's one pickup object
  // in the shared Helper.
  ld::GameObject* pickup = helper ? helper->*power.pickup : nullptr;
  // The pickup is moved, not copied, so one still lying in play must not be drawn again or it
  // would jump to this death.
  if (pickup && pickup->activeInHierarchy()) return;
  if (Progress::instance && Progress::instance->PowerUpType == power.type) return;
  int draw = ld::Rand::range(0, 3);
  if (traits.logsDraw) ld::Log::write("no" + std::to_string(draw));
  // Of the draws 0, 1 and 2 only 2 drops; a missing pickup gives up here, after the draw has been
  // made and logged.
  if (draw != 2 || !pickup) return;
  pickup->transform().setPosition(self.transform().position());
  pickup->transform().setRotation(0);
  pickup->setActive(true);
}

}  // namespace meteoroid
