// The power button: a press switches the held power's effect on, a release switches it off.
// The timer's end switches effects off through the same release operations.
#include <string>

#include "core/Helper.h"
#include "core/PlayerController.h"
#include "frontend/AudioManager.h"
#include "meteoroids/ProjectilePooler.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "platform/runtime.h"
#include "platform/settings.h"
#include "powerups/Powers.h"
#include "powerups/UIController.h"

namespace {
constexpr float kNormalSpeed = 6.8f;
constexpr float kShieldSpeed = 3.5f;
constexpr float kBoostSpeed = 10;
constexpr float kVolleyPause = 0.2f;
constexpr float kGhostAlpha = 0.5f;

const std::string kCyanPool = "PlayerCyanProjectiles", kOrangePool = "Orange";

void SetStarSpeed(float speed) {
  if (PlayerController::instance) PlayerController::instance->speed = speed;
}

/// One shot from `from`'s position and facing; an exhausted pool costs the shot only.
void FireFrom(const std::string& pool, ld::GameObject* from) {
  AudioManager::Play("playershoot");
  ld::GameObject* shot =
      ProjectilePooler::Instance ? ProjectilePooler::Instance->SpawnObjects(pool) : nullptr;
  if (!shot) {
    ld::Log::write("null projectile");
    return;
  }
  if (from) {
    shot->transform().setPosition(from->transform().position());
    shot->transform().setRotation(from->transform().rotation());
  }
  shot->setActive(true);
}
}  // namespace

void UIController::OnPress() {
  if (ld::Prefs::getInt("firstPower", 1) != 0) ld::Prefs::setInt("firstPower", 0);
  if (demoinfo) demoinfo->setActive(false);
  AudioManager::Play("btnsound");
  if (!helper || !helper->onPower) return;

  if (const Power* power = PowerOfType(helper->PowerType)) power->press(*this);
}

void UIController::OnRelease() {
  if (!helper || !helper->onPower) return;
  if (const Power* power = PowerOfType(helper->PowerType)) power->release(*this);
}

void UIController::PowerRed() {
  // A frozen run (pause menu, exit or revive dialog) stays frozen: slowing time would set it going.
  if (!DoslowMo || ld::Time::timeScale() == 0) return;
  ld::Time::setTimeScaleWithStep(slowmo);
  DoslowMo = false;
  if (helper) helper->IsSlowMode = true;
}

void UIController::RedPowerRelease() {
  if (DoslowMo) return;
  // Letting go while frozen ends slow motion but keeps the freeze; resuming brings normal time.
  if (ld::Time::timeScale() == 0) ld::Time::setFixedDeltaTime(ld::kBaseFixedDeltaTime);
  else ld::Time::setTimeScaleWithStep(normal);
  DoslowMo = true;
  if (helper) helper->IsSlowMode = false;
}

void UIController::PowerBlue() {
  if (cr) cr->setTrigger(true);
  if (sheild) sheild->setActive(true);
  SetStarSpeed(kShieldSpeed);
}

void UIController::BluePowerRelease() {
  if (cr) cr->setTrigger(false);
  if (sheild) sheild->setActive(false);
  SetStarSpeed(kNormalSpeed);
}

void UIController::PowerYellow() { SetStarSpeed(kBoostSpeed); }

void UIController::YellowPowerRelease() { SetStarSpeed(kNormalSpeed); }

void UIController::PurplePower() {
  if (cr) cr->setTrigger(true);
  if (spriteRenderer) {
    color = spriteRenderer->materialColor;
    color.a = kGhostAlpha;
    spriteRenderer->materialColor = color;
  }
  if (helper) helper->isghostmode = true;
}

void UIController::PurplePowerRelease() {
  if (cr) cr->setTrigger(false);
  if (spriteRenderer) color = spriteRenderer->materialColor;
  color.a = 1;
  if (helper) helper->isghostmode = false;
  if (spriteRenderer) spriteRenderer->materialColor = color;
}

void UIController::CyanPowerRelease() { cyanshoot = false; }

void UIController::OrangePowerRelease() {}

ld::Routine UIController::Cyanfire() {
  Cyanprojectiles();
  canshoot = false;
  co_await ld::WaitSeconds{kVolleyPause};
  canshoot = true;
}

ld::Routine UIController::Orangefire() {
  Orangeprojectiles();
  Orangecanshoot = false;
  co_await ld::WaitSeconds{kVolleyPause};
  Orangecanshoot = true;
}

void UIController::Cyanprojectiles() { FireFrom(kCyanPool, reverseshotpoint); }

void UIController::Orangeprojectiles() { FireFrom(kOrangePool, shotpoint); }
