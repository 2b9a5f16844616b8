// Collecting a pickup arms its power and opens the power period; the banner tells which.
#include "powerups/PowerUps.h"

#include "core/Helper.h"
#include "energy/Progress.h"
#include "frontend/AudioManager.h"
#include "platform/render.h"
#include "platform/runtime.h"
#include "platform/settings.h"
#include "platform/ui.h"
#include "powerups/UIController.h"

namespace {
// Every colour asks for the same length; the timer decides the real one.
constexpr float kRequestedDuration = 8;

// Each colour's kind() returns one of these, which is all that sets the pickups apart in the
// shared onTrigger apart from colour() and hint(). The flag is true for red alone, so no other
// colour opens the first-power hint.
constexpr PickupKind kRed{PowerId::Red, true};
constexpr PickupKind kBlue{PowerId::Blue, false};
constexpr PickupKind kYellow{PowerId::Yellow, false};
constexpr PickupKind kCyan{PowerId::Cyan, false};
constexpr PickupKind kPurple{PowerId::Purple, false};
constexpr PickupKind kOrange{PowerId::Orange, false};
}  // namespace

// Each colour's describe calls this before adding its own fields, so a field or handler added here
// reaches all six.
void PowerUpPickup::DescribeShared(ld::FieldList& f) {
  f.ref("particleSystem", particleSystem);
  f.ref("poweruiImg", poweruiImg);
  f.ref("poweruitext", poweruitext);
  f.ref("animator", animator);
  f.handler<&PowerUpPickup::DisableObject>("DisableObject");
  f.handler<&PowerUpPickup::GetProgressBar>("GetProgressBar");
}

// Fetched here as well as on each activation; while it is null, onTrigger ignores every touch.
void PowerUpPickup::onFirstFrame() { helper = Helper::instance; }

void PowerUpPickup::onActivate() { helper = Helper::instance; }

void PowerUpPickup::onTrigger(ld::GameObject& other) {
  if (other.tag != "Player" || !helper) return;
  // Only one power at a time: taking a pickup sets onPower and clears ontimeout below, so another
  // one touched before both are set back is left untouched.
  if (helper->onPower || !helper->ontimeout) return;
  const PickupKind& k = kind();
  const Power& power = PowerOf(k.power);
  const ld::Color c = colour();

  AudioManager::Play("powerUp");
  if (particleSystem) particleSystem->startColor = c;
  // A missing preference counts as 1, so the hint shows until something stores another value; this
  // method only reads it.
  if (k.showsHint && ld::Prefs::getInt("firstPower", 1) == 1)
    if (ld::GameObject* h = hint()) h->setActive(true);
  if (particleSystem) {
    particleSystem->transform().setPosition(transform().position());
    particleSystem->Play();
  }

  // The shared state is complete before GetProgressBar starts the timer, so code run from there
  // already finds the new power.
  helper->PowerType = power.type;
  helper->onPower = true;
  helper->ontimeout = false;

  GetProgressBar();

  // The banner still shows after the pickup has gone inactive above.
  if (auto* sprite = gameObject().getComponent<ld::SpriteRenderer>()) sprite->setEnabled(false);
  if (poweruiImg) poweruiImg->color = c;
  if (poweruitext) poweruitext->text = power.banner;
  if (animator) animator->setTrigger("powerui");
}

void PowerUpPickup::DisableObject() { gameObject().setActive(false); }

// Starts the power timer on the object tagged "Progress", then deactivates this pickup. Without
// such an object it returns early and the pickup stays active.
void PowerUpPickup::GetProgressBar() {
  ld::GameObject* bar = ld::findWithTag("Progress");
  if (!bar) return;
  progressIMG = bar->getComponent<ld::Image>();
  // Found through its interface, so any component that implements Iprogression can be the timer.
  // The pickup is deactivated even when there is none.
  if (auto* timer = bar->getComponent<Iprogression>())
    timer->StartPowerupProgress(PowerOf(kind().power).type, kRequestedDuration);
  DisableObject();
}

void RedPowerUp::describe(ld::FieldList& f) {
  DescribeShared(f);
  f.add("red", red);
  f.add("demoshow", demoshow);
  f.add("normal", normal);
  // Handlers are looked up by this string, so a new spelling would break bindings that use the old
  // one.
  f.handler<&RedPowerUp::normailize>("normailize");
}
const PickupKind& RedPowerUp::kind() const { return kRed; }

// Ends slow motion: sets the time scale to the normal field, clears the shared flag and sets
// DoslowMo on the controls. It falls back to Helper::instance because it may be called before
// helper was fetched.
void RedPowerUp::normailize() {
  ld::Time::setTimeScaleWithStep(normal);
  if (Helper* h = helper ? helper : Helper::instance) h->IsSlowMode = false;
  if (auto* controls = ld::findObjectOfType<UIController>()) controls->DoslowMo = true;
}

void BluePowerUp::describe(ld::FieldList& f) {
  DescribeShared(f);
  f.add("blue", blue);
}
const PickupKind& BluePowerUp::kind() const { return kBlue; }

void YellowPowerUp::describe(ld::FieldList& f) {
  DescribeShared(f);
  f.add("yellow", yellow);
}
const PickupKind& YellowPowerUp::kind() const { return kYellow; }

void CyanPowerUp::describe(ld::FieldList& f) {
  DescribeShared(f);
  // This key has a capital letter, unlike the other colours' keys, and scene data must match it.
  f.add("Cyan", Cyan);
}
const PickupKind& CyanPowerUp::kind() const { return kCyan; }

void PurplePowerUp::describe(ld::FieldList& f) {
  DescribeShared(f);
  f.add("purple", purple);
}
const PickupKind& PurplePowerUp::kind() const { return kPurple; }

void OrangePowerUp::describe(ld::FieldList& f) {
  DescribeShared(f);
  f.add("orange", orange);
}
// Returning a reference is fine here because the constant lives as long as the program.
const PickupKind& OrangePowerUp::kind() const { return kOrange; }
