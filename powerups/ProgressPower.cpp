// The power side of the bar: a power period's clock, the star's look in the power's colour,
// and the end of the period that puts everything back.
#include <string>

#include "core/Helper.h"
#include "energy/Progress.h"
#include "frontend/AudioManager.h"
#include "platform/render.h"
#include "platform/runtime.h"
#include "platform/ui.h"
#include "powerups/PowerUps.h"
#include "powerups/Powers.h"
#include "powerups/UIController.h"

namespace {
// The warning runs over the last seconds of a period.
constexpr float kWarnBelow = 3;
// The star's alpha follows the bar down to this floor, so it stays visible until the period ends.
constexpr float kMinBrightness = 0.4f;
constexpr float kLowEnergyTintAlpha = 0.4f;
constexpr float kLowEnergyRestAlpha = 0.3f;
constexpr float kWarningRepeat = 0.4f;

// The result can still be null when neither pointer is set, so callers check it.
Helper* SharedState(Progress& p) { return p.helper ? p.helper : Helper::instance; }
}  // namespace

// The end steps reach the red pickup and the controls through the pointers taken here; while those
// are null, a power's end does nothing.
void Progress::PowerSetup() {
  redPower = RedObject ? RedObject->getComponent<RedPowerUp>() : nullptr;
  trailRenderer = player ? player->getComponentInChildren<ld::TrailRenderer>() : nullptr;
  trailalpha.a = 0.3f;
  uicontroller = ld::Scenes::active().findObjectOfTypeIncludingInactive<UIController>();
}

// Goes by PowerUpType, so that must still name the power to be ended; an empty or unknown type
// ends nothing.
void Progress::releaseEffect() {
  if (const Power* power = PowerOfType(PowerUpType)) power->end(*this);
}

void Progress::onReleasePowerAll() { releaseEffect(); }

void Progress::StartPowerupProgress(std::string type, float duration) {
  (void)duration;  // a period always lasts Max
  if (mybtn) mybtn->setActive(true);
  // Must run before the type is replaced: a period started during another has to switch off the
  // old power's effect, not the new one's.
  releaseEffect();
  PowerUpType = std::move(type);
  PowerUpEnd = false;
  PowerUPCharge = Max;

  // With an unknown type the clock still runs from Max, but the star and bar keep their look.
  if (const Power* power = PowerOfType(PowerUpType)) {
    const ld::Color c = this->*power->barColour;
    const std::string& material = this->*power->material;
    if (trailparticle) trailparticle->startColor = c;
    if (uiImage) uiImage->color = c;
    if (playerspriteRenderer) playerspriteRenderer->material = material;
    if (trailRenderer) trailRenderer->material = material;
    alphaLowenergy = c.withAlpha(kLowEnergyTintAlpha);
    if (lowenergyspriteRenderer) lowenergyspriteRenderer->color = alphaLowenergy;
    color.a = 1;
    if (playerspriteRenderer) playerspriteRenderer->materialColor = color;
    if (trailRenderer) trailRenderer->startColor = trailalpha;
  }
  transform().setLocalScale({1, 1, 1});
}

// Each call takes one fixed step off the charge; the call that brings it to 0 or below also runs
// the end of the period.
void Progress::StartPowerUpProgressBar() {
  Helper* helper = SharedState(*this);
  if (PowerUPCharge > 0 && PowerUPCharge <= Max) {
    const float step = ld::Time::fixedDeltaTime();
    // Slow mode drains twice as fast per step: a step of 0.02 costs 0.04.
    PowerUPCharge -= (helper && helper->IsSlowMode) ? 2 * step : step;
    if (PowerUPCharge < kWarnBelow) {
      if (lowAnim) lowAnim->lowPower(true);
      if (loop) startCoroutine(loopLowenergy(kWarningRepeat));
    } else if (PowerUPCharge > kWarnBelow) {
      if (lowAnim) lowAnim->lowPower(false);
    }
    if (PowerUPCharge > 0) {
      // With Max at 10 and 2.5 left, the bar shrinks to 0.25 of its width while the star's alpha
      // is held at 0.4.
      const float left = Max > 0 ? PowerUPCharge / Max : 0;
      transform().setLocalScale({left, 1, 1});
      color.a = ld::Clamp(left, kMinBrightness, 1);
      if (playerspriteRenderer) playerspriteRenderer->materialColor = color;
    }
  }
  // A call made with the charge already at 0 skips the countdown and repeats the whole end.
  if (PowerUPCharge > 0) return;

  if (lowAnim) lowAnim->lowPower(false);
  transform().setLocalScale({0, 0, 1});
  PowerUPCharge = 0;
  if (helper) {
    helper->ontimeout = true;
    // From here the button's OnRelease returns early, so a power still held is switched off by
    // releaseEffect below.
    helper->onPower = false;
  }
  if (playerspriteRenderer) playerspriteRenderer->material = defaultMaterial;
  if (trailRenderer) trailRenderer->material = defaultMaterial;
  color.a = 1;
  if (playerspriteRenderer) playerspriteRenderer->materialColor = color;
  alphaLowenergy = white.withAlpha(kLowEnergyRestAlpha);
  if (lowenergyspriteRenderer) lowenergyspriteRenderer->color = alphaLowenergy;
  Charge = MaxCharge;
  // Has to come before PowerUpType is cleared, or the lookup finds no power and a held effect
  // stays on.
  releaseEffect();
  if (mybtn) mybtn->setActive(false);
  PowerUpEnd = true;
  PowerUpType.clear();
  AudioManager::Play("powerUp");
  if (uiImage) uiImage->color = white;
  if (helper) helper->PowerType.clear();
  if (particleSystem) {
    particleSystem->startColor = white;
    if (player) particleSystem->transform().setPosition(player->transform().position());
    particleSystem->Play();
  }
  if (trailparticle) trailparticle->startColor = white;
}
