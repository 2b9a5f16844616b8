// The glow half of the bar: the glow drains on the game clock, the bar and the star's brightness
// follow it, a warning repeats while it is low, and the run ends when it is gone.
#include "energy/Progress.h"

#include "core/Helper.h"
#include "frontend/AudioManager.h"
#include "platform/render.h"
#include "platform/runtime.h"
#include "platform/ui.h"
#include "powerups/PowerUps.h"
#include "powerups/UIController.h"
#include "runflow/ReturnHome.h"

namespace {
constexpr float kWarnBelow = 4;
constexpr float kMinBrightness = 0.4f;
constexpr float kWarningRepeat = 0.4f;
}  // namespace

void Progress::describe(ld::FieldList& f) {
  f.add("MaxCharge", MaxCharge);
  f.add("Charge", Charge);
  f.add("Max", Max);
  f.add("PowerUPCharge", PowerUPCharge);
  f.ref("uiImage", uiImage);
  f.add("PowerUpEnd", PowerUpEnd);
  f.add("loop", loop);
  f.add("PowerUpType", PowerUpType);
  f.add("runWon", runWon);
  f.ref("helper", helper);
  f.add("player", player);
  f.ref("playerspriteRenderer", playerspriteRenderer);
  f.add("color", color);
  f.ref("lowAnim", lowAnim);
  f.add("lowenergyI", lowenergyI);
  f.ref("lowenergyspriteRenderer", lowenergyspriteRenderer);

  f.add("red", red);
  f.add("blue", blue);
  f.add("yellow", yellow);
  f.add("cyan", cyan);
  f.add("white", white);
  f.add("purple", purple);
  f.add("orange", orange);
  f.add("RedObject", RedObject);
  f.ref("redPower", redPower);
  f.ref("trailRenderer", trailRenderer);
  f.add("redMaterial", redMaterial);
  f.add("blueMaterial", blueMaterial);
  f.add("yellowMaterial", yellowMaterial);
  f.add("defaultMaterial", defaultMaterial);
  f.add("cyanMaterial", cyanMaterial);
  f.add("orangeMaterial", orangeMaterial);
  f.add("purpleMaterial", purpleMaterial);
  f.add("trailalpha", trailalpha);
  f.ref("uicontroller", uicontroller);
  f.add("alphaLowenergy", alphaLowenergy);
  f.ref("particleSystem", particleSystem);
  f.ref("trailparticle", trailparticle);
  f.add("mybtn", mybtn);

  f.handler<&Progress::ResetProgress>("ResetProgress");
  f.handler<&Progress::GetToHome>("GetToHome");
  f.handler<&Progress::onReleasePowerAll>("onReleasePowerAll");
}

void Progress::onCreate() { instance = this; }

void Progress::onFirstFrame() {
  uiImage = gameObject().getComponent<ld::Image>();
  playerspriteRenderer = player ? player->getComponent<ld::SpriteRenderer>() : nullptr;
  lowenergyspriteRenderer = lowenergyI ? lowenergyI->getComponent<ld::Image>() : nullptr;
  if (playerspriteRenderer) color = playerspriteRenderer->materialColor;
  helper = Helper::instance;
  if (lowenergyspriteRenderer) lowenergyspriteRenderer->setEnabled(true);
  PowerSetup();
  ResetProgress();
  PowerUpEnd = true;
  loop = true;
}

void Progress::onPhysicsStep() {
  // A won run stays won: a glow running out on the victory panel must not end it again.
  if (runWon) return;
  if (PowerUpEnd) StartChargeProgressBar();
  else StartPowerUpProgressBar();
}

void Progress::ResetProgress() {
  Charge = MaxCharge;
  transform().setLocalScale({1, 1, 1});
}

void Progress::GetToHome() { LoadSceneBelow(); }

void Progress::StartChargeProgressBar() {
  // Above the maximum the glow is left alone: the refills never push it there.
  if (Charge > 0 && Charge <= MaxCharge) {
    const float step = ld::Time::fixedDeltaTime();
    Charge -= (helper && helper->IsSlowMode) ? 2 * step : step;
    // At exactly the threshold the warning keeps whatever state it had.
    if (Charge < kWarnBelow) {
      if (lowAnim) lowAnim->lowPower(true);
      if (loop) startCoroutine(loopLowenergy(kWarningRepeat));
    } else if (Charge > kWarnBelow) {
      if (lowAnim) lowAnim->lowPower(false);
    }
    if (Charge > 0) {
      const float left = Charge / MaxCharge;
      transform().setLocalScale({left, 1, 1});
      color.a = ld::Clamp(left, kMinBrightness, 1);
      if (playerspriteRenderer) playerspriteRenderer->materialColor = color;
    }
  }
  if (Charge > 0) return;

  // Out of glow: the run is over at once, with no revive.
  transform().setLocalScale({0, 0, 0});
  if (helper) helper->IsPlayerDead = true;
  if (player) player->setActive(false);
  GetToHome();
  if (lowAnim) lowAnim->lowPower(false);
  Charge = 0;
}

ld::Routine Progress::loopLowenergy(float sec) {
  AudioManager::Play("lowenergy");
  loop = false;
  co_await ld::WaitSeconds{sec};
  loop = true;
}

Progress::~Progress() {
  if (instance == this) instance = nullptr;
}

void LowPowerUp::describe(ld::FieldList& f) {
  f.ref("lowAnim", lowAnim);
  f.ref("lowAnimImg", lowAnimImg);
  f.handler<&LowPowerUp::lowPower>("lowPower");
}

void LowPowerUp::lowPower(bool istrue) {
  if (lowAnim) lowAnim->setBool("lowenergy", istrue);
  if (lowAnimImg) lowAnimImg->setBool("lowenergyImg", istrue);
}
