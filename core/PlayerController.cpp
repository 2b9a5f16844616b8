// The star: joystick to velocity, facing, the published position, and the contacts that kill it.
#include "core/PlayerController.h"

#include "core/Helper.h"
#include "energy/Progress.h"
#include "frontend/AudioManager.h"
#include "meteoroids/CyanProjectile.h"
#include "platform/physics.h"
#include "platform/runtime.h"
#include "platform/settings.h"
#include "platform/ui.h"
#include "powerups/Powers.h"
#include "runflow/ReturnHome.h"

namespace {
constexpr float kRampPerStep = 40;    // acceleration gained per frame, times the step length
constexpr float kSlowMoFactor = 100;  // slow-motion velocity factor
constexpr float kShownButtonAlpha = 0.2f;
constexpr float kReviveDelay = 1;  // game seconds from a fatal contact to the revive step

ld::Joystick* ActiveJoystick() { return ld::findObjectOfType<ld::Joystick>(); }

// Hidden images still leave their control working: only the drawing goes.
void ShowChildImages(ld::GameObject& o, bool shown) {
  for (ld::GameObject* child : o.children()) {
    if (auto* image = child->getComponent<ld::Image>()) image->setEnabled(shown);
    ShowChildImages(*child, shown);
  }
}

bool JoystickShown() { return ld::Prefs::getInt("isJoystick", 1) == 1; }
}  // namespace

void PlayerController::describe(ld::FieldList& f) {
  f.ref("joystick", joystick);
  f.add("speed", speed);
  f.ref("rgbdy", rgbdy);
  f.ref("helper", helper);
  f.add("DestroyEffcObj", DestroyEffcObj);
  f.add("watchanAddialog", watchanAddialog);
  f.add("blurscreen", blurscreen);
  f.ref("joystickback", joystickback);
  f.ref("joystickmidd", joystickmidd);
  f.ref("progress", progress);
  f.ref("powerbtn", powerbtn);
  f.add("acceleration", acceleration);
  f.add("color", color);
  f.handler<&PlayerController::reviveDialog>("reviveDialog");
  f.handler<&PlayerController::onDead>("onDead");
  f.handler<&PlayerController::GetToHome>("GetToHome");
}

void PlayerController::onCreate() { instance = this; }

void PlayerController::onFirstFrame() { ObjectInitialize(); }

void PlayerController::onActivate() {
  // The activation at creation comes before the first frame, which does the first set-up.
  if (started()) ObjectInitialize();
}

void PlayerController::ObjectInitialize() {
  ld::GameObject* tagged = ld::findWithTag("Helper");
  if (!tagged) {
    ld::Log::write("PlayerController: no object tagged \"Helper\" in the scene");
    return;
  }
  helper = tagged->getComponent<Helper>();
  if (Helper::instance) helper = Helper::instance;

  joystick = ActiveJoystick();
  rgbdy = gameObject().getComponent<ld::Rigidbody2D>();

  const bool shown = JoystickShown();
  if (joystickback) joystickback->setEnabled(shown);
  if (joystickmidd) joystickmidd->setEnabled(shown);
  // The fixed joystick has images of its own; whichever stick is in use looks the same way.
  if (joystick) ShowChildImages(joystick->gameObject(), shown);
  color.a = shown ? kShownButtonAlpha : 0;
  if (powerbtn) {
    powerbtn->color = color;
    // The button's icon goes with the button, or an invisible button would show its icon.
    ShowChildImages(powerbtn->gameObject(), shown);
  }
}

void PlayerController::onFrame() {
  // The power controls pick the fixed or floating joystick on their own first frame, which may
  // come after ours: follow whichever one is left active.
  if (!joystick || !joystick->gameObject().activeInHierarchy()) {
    joystick = ActiveJoystick();
    if (joystick) ShowChildImages(joystick->gameObject(), JoystickShown());
  }
  // Without an on-screen joystick the keyboard or gamepad steering still works.
  const ld::Vec2 stick = joystick ? joystick->Direction() : ld::Runtime::current().input().stick;
  if (!rgbdy) return;

  const float step = ld::Time::fixedDeltaTime();
  if (helper && helper->IsSlowMode) {
    acceleration = 0;
    const float scale = ld::Time::timeScale();
    // Frozen (scale 0): the quotient has no finite value, so the star stands still.
    rgbdy->setVelocity(scale > 0 ? stick * (speed * step / scale * kSlowMoFactor) : ld::Vec2{});
  } else {
    acceleration += kRampPerStep * step;
    rgbdy->setVelocity(stick * ld::Clamp(acceleration, 0, speed));
  }
  // At rest the star keeps its last facing.
  transform().setUp(stick);
  position = rgbdy->position();
}

void PlayerController::deathSequence() {
  if (helper) helper->IsPlayerDead = true;
  AudioManager::Play("playerDestroy");
  if (DestroyEffcObj) ld::instantiate(DestroyEffcObj, transform().position(), 0);
}

void PlayerController::onCollision(ld::GameObject& other) {
  if (other.tag == "Border" || other.tag == "EnemyYellow") {
    deathSequence();
    gameObject().setActive(false);
    invoke("reviveDialog", kReviveDelay);
  } else if (other.tag == "Projectile") {
    // The projectile's own contact deactivates the star.
    deathSequence();
    invoke("reviveDialog", kReviveDelay);
  }
}

void PlayerController::onTrigger(ld::GameObject& other) {
  if (other.tag != "Projectile") return;
  // The blue period spares the star from shots, not from a time bomb: a bomb that goes off on
  // it takes it (the bomb's own contact), and the star must then die in full, revive offer
  // included, or the run would stand on without a star until the glow ran out.
  const bool bomb = other.getComponent<CyanProjectile>() != nullptr;
  if (helper && (helper->isghostmode || (helper->PowerType == PowerOf(PowerId::Blue).type && !bomb))) return;
  deathSequence();
  invoke("reviveDialog", kReviveDelay);
}

void PlayerController::GetToHome() { LoadSceneBelow(); }

PlayerController::~PlayerController() {
  if (instance == this) instance = nullptr;
}
