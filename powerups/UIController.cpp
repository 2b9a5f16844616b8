// The play scene's controls: set-up of time and the joystick, and the per-frame side of the
// powers (volleys, invisibility). The button's press and release are in UIControllerPowers.cpp.
#include "powerups/UIController.h"

#include "core/Helper.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "platform/runtime.h"
#include "platform/settings.h"

void UIController::describe(ld::FieldList& f) {
  f.add("DoslowMo", DoslowMo);
  f.add("normal", normal);
  f.add("slowmo", slowmo);
  f.ref("cr", cr);
  f.add("sheild", sheild);
  f.add("player", player);
  f.ref("spriteRenderer", spriteRenderer);
  f.add("color", color);
  f.add("demoinfo", demoinfo);
  f.add("fxdjoystick", fxdjoystick);
  f.add("Fljoystick", Fljoystick);
  f.add("cyanshoot", cyanshoot);
  f.add("canshoot", canshoot);
  f.add("orangeshoot", orangeshoot);
  f.add("Orangecanshoot", Orangecanshoot);
  f.add("purpleInv", purpleInv);
  f.add("shotpoint", shotpoint);
  f.add("reverseshotpoint", reverseshotpoint);
  f.handler<&UIController::OnPress>("OnPress");
  f.handler<&UIController::OnRelease>("OnRelease");
  f.handler<&UIController::PowerRed>("PowerRed");
  f.handler<&UIController::PowerBlue>("PowerBlue");
  f.handler<&UIController::PowerYellow>("PowerYellow");
  f.handler<&UIController::PurplePower>("PurplePower");
  f.handler<&UIController::BluePowerRelease>("BluePowerRelease");
  f.handler<&UIController::YellowPowerRelease>("YellowPowerRelease");
  f.handler<&UIController::PurplePowerRelease>("PurplePowerRelease");
  f.handler<&UIController::CyanPowerRelease>("CyanPowerRelease");
  f.handler<&UIController::OrangePowerRelease>("OrangePowerRelease");
  f.handler<&UIController::Cyanprojectiles>("Cyanprojectiles");
  f.handler<&UIController::Orangeprojectiles>("Orangeprojectiles");
  DescribeFlow(f);
}

void UIController::onFirstFrame() {
  helper = Helper::instance;
  if (player) {
    cr = player->getComponent<ld::CircleCollider2D>();
    spriteRenderer = player->getComponent<ld::SpriteRenderer>();
  }
  DoslowMo = true;
  // The time scale outlives the scene, so a run left in slow motion would otherwise start the
  // next one with slow-motion physics steps at normal time.
  ld::Time::setTimeScaleWithStep(1);

  const bool fixedStick = ld::Prefs::getInt("fxdjst", 0) != 0;
  if (fxdjoystick) fxdjoystick->setActive(fixedStick);
  if (Fljoystick) Fljoystick->setActive(!fixedStick);

  InstallFlowHooks();
}

void UIController::onFrame() {
  if (cyanshoot && canshoot) startCoroutine(Cyanfire());
  if (orangeshoot && Orangecanshoot) startCoroutine(Orangefire());
  if (purpleInv) PurplePower();
}
