// The glow and power cues: everything here is looks, driven by the bar's public state.
#include "powerups/PowerCues.h"

#include "energy/Progress.h"
#include "platform/render.h"
#include "platform/ui.h"
#include "powerups/Powers.h"

namespace {

const char* IconOf(const std::string& type) {
  const Power* power = PowerOfType(type);
  return power ? power->icon : "icon:star";
}

}  // namespace

void PowerCues::describe(ld::FieldList& f) {
  f.ref("progress", progress);
  f.add("powerButton", powerButton);
  f.ref("powerIcon", powerIcon);
  f.add("vignette", vignette);
  f.add("alarm", alarm);
  f.ref("glowOutBurst", glowOutBurst);
  f.add("lowGlow", lowGlow);
}

void PowerCues::onFirstFrame() {
  barAnimator_ = progress ? progress->gameObject().getComponent<ld::Animator>() : nullptr;
}

void PowerCues::onFrame() {
  if (!progress) return;
  const bool powerOn = !progress->PowerUpEnd;
  const bool warning = barAnimator_ && barAnimator_->getBool("lowenergy");
  ld::Image* bar = progress->uiImage;
  // During a power the bar already wears the power's colour.
  const ld::Color powerColour = bar ? bar->color : ld::Color{1, 1, 1, 1};

  if (powerOn && powerButton) {
    if (auto* img = powerButton->getComponent<ld::Image>()) img->color = powerColour.withAlpha(0.95f);
    if (powerIcon) powerIcon->shape = IconOf(progress->PowerUpType);
  }
  if (vignette) {
    if (vignette->activeSelf() != powerOn) vignette->setActive(powerOn);
    if (powerOn) {
      if (auto* img = vignette->getComponent<ld::Image>()) img->color = powerColour.withAlpha(0.32f);
      if (auto* an = vignette->getComponent<ld::Animator>()) an->setBool("on", warning);
    }
  }
  const bool lowGlowNow = !powerOn && warning;
  if (bar && !powerOn) {
    if (lowGlowNow) bar->color = lowGlow;
    else if (wasLow_) bar->color = {1, 1, 1, 1};
  }
  wasLow_ = lowGlowNow;
  if (alarm && alarm->activeSelf() != lowGlowNow) alarm->setActive(lowGlowNow);

  // The glow ran out: the star has just gone; burst where it was, in the frame that ends the run.
  if (!burst_ && progress->PowerUpEnd && progress->Charge <= 0 && progress->player &&
      !progress->player->activeSelf()) {
    burst_ = true;
    if (glowOutBurst) {
      glowOutBurst->transform().setPosition(progress->player->transform().position());
      glowOutBurst->Play();
    }
  }
}
