// A caught shooting star refills the glow and the power time; one that falls through goes back.
#include "energy/shootingstar.h"

#include "energy/FallingStar.h"
#include "energy/Progress.h"
#include "frontend/AudioManager.h"
#include "platform/render.h"
#include "platform/runtime.h"

namespace {
constexpr float kGlowGift = 3;
constexpr float kPowerTimeGift = 2;
}  // namespace

void shootingstar::describe(ld::FieldList& f) {
  f.add("destroyeffect", destroyeffect);
  f.add("rippleeff", rippleeff);
}

void shootingstar::onActivate() { StartStarDrop(gameObject()); }

void shootingstar::onDeactivate() { ClearStarTrail(gameObject()); }

void shootingstar::onTrigger(ld::GameObject& other) {
  // The catcher only takes the star back: no effects, no sound and no refill.
  if (other.tag == "shootingstarTrigger") {
    gameObject().setActive(false);
    return;
  }
  if (other.tag != "Player" && other.tag != "Deflector") return;

  // Taken before the star is switched off, so both effects appear where it was caught.
  const ld::Vec3 at = transform().position();
  gameObject().setActive(false);
  if (rippleeff) ld::instantiate(rippleeff, at, 0);
  if (destroyeffect) ld::instantiate(destroyeffect, at, 0);
  AudioManager::Play("Startrecharge");
  if (Progress* p = Progress::instance) {
    // The gift is added only if the result stays below the maximum. With MaxCharge 20 a glow of 16
    // becomes 19, while 17 or more stays as it is.
    if (p->Charge < p->MaxCharge - kGlowGift) p->Charge += kGlowGift;
    // The same rule with Max 7: 4 seconds become 6, and 5 or more stay.
    if (p->PowerUPCharge < p->Max - kPowerTimeGift) p->PowerUPCharge += kPowerTimeGift;
  }
}
