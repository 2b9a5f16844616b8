// Charge points scatter where they are dropped, drift to a nearby star, and feed it when touched.
#include "energy/ChargerPoints.h"

#include "core/Helper.h"
#include "core/PlayerController.h"
#include "energy/Progress.h"
#include "frontend/AudioManager.h"
#include "platform/runtime.h"

namespace {
constexpr float kScatter = 0.5f;
constexpr float kHomingRange = 2;
constexpr float kGlowGift = 1;
constexpr float kPowerTimeGift = 1;
}  // namespace

void ChargerPoints::describe(ld::FieldList& f) {
  f.add("Playerposition", Playerposition);
  f.add("distancebtwbody", distancebtwbody);
  f.add("speed", speed);
  f.ref("helper", helper);
}

void ChargerPoints::onActivate() {
  helper = Helper::instance;
  const ld::Vec3 at = transform().position();
  transform().setPosition(
      {ld::Rand::range(at.x, at.x + kScatter), ld::Rand::range(at.y, at.y + kScatter), 0});
}

void ChargerPoints::onFrame() { Movetowards(); }

void ChargerPoints::Movetowards() {
  Playerposition = PlayerController::position;
  const ld::Vec2 here = transform().position().xy();
  distancebtwbody = ld::Distance(here, Playerposition);
  if (distancebtwbody < kHomingRange)
    transform().setPosition({ld::MoveTowards(here, Playerposition, speed * ld::Time::deltaTime()), 0});
}

void ChargerPoints::onTrigger(ld::GameObject& other) {
  if (other.tag != "Player" && other.tag != "Deflector") return;
  if (helper && helper->isghostmode) return;
  gameObject().setActive(false);
  AudioManager::Play("points");
  // Never topped up to the very maximum: a point within one unit of it adds nothing.
  if (Progress* p = Progress::instance) {
    if (p->Charge < p->MaxCharge - kGlowGift) p->Charge += kGlowGift;
    if (p->PowerUPCharge < p->Max - kPowerTimeGift) p->PowerUPCharge += kPowerTimeGift;
  }
}
