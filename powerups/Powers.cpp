// The press, release and end steps of each power, and the table that names them.
#include "powerups/Powers.h"

#include <limits>

#include "core/Helper.h"
#include "energy/Progress.h"
#include "powerups/PowerUps.h"
#include "powerups/UIController.h"

/// The steps that reach the controls' private release of slow motion.
struct PowerSteps {
  static void releaseRed(UIController& c) { c.RedPowerRelease(); }
};

namespace {
using Aim = PilotUse::Aim;
constexpr float kNever = std::numeric_limits<float>::infinity();
constexpr int kNoCount = std::numeric_limits<int>::max();

// Slow motion ends through the red pickup, which also re-arms the controls' guard.
void EndRed(Progress& p) {
  if (p.redPower) p.redPower->normailize();
}

// The other powers end as the button's release ends them.
template <void (*Release)(UIController&)>
void EndThroughControls(Progress& p) {
  if (p.uicontroller) Release(*p.uicontroller);
}

void PressRed(UIController& c) { c.PowerRed(); }
void PressBlue(UIController& c) { c.PowerBlue(); }
void ReleaseBlue(UIController& c) { c.BluePowerRelease(); }
void PressYellow(UIController& c) { c.PowerYellow(); }
void ReleaseYellow(UIController& c) { c.YellowPowerRelease(); }
// Cyan and orange volleys fire every frame while held; the first may fire at once.
void PressCyan(UIController& c) {
  c.cyanshoot = true;
  c.canshoot = true;
}
void ReleaseCyan(UIController& c) { c.cyanshoot = false; }
void PressOrange(UIController& c) {
  c.orangeshoot = true;
  c.Orangecanshoot = true;
}
void ReleaseOrange(UIController& c) { c.orangeshoot = false; }
// Invisibility is applied every frame while held.
void PressPurple(UIController& c) { c.purpleInv = true; }
void ReleasePurple(UIController& c) {
  c.purpleInv = false;
  c.PurplePowerRelease();
}
}  // namespace

// The pilot's reasons: a dodged shot within, threats at least, danger above, a rock to aim at,
// whether it shields, whether a time bomb ends it.
constexpr std::array<Power, kPowerCount> kPowers{{
    {.colour = "red",
     .poolTag = "Red",
     .type = "RedPowerUp",
     .banner = "SLOW MO!.",
     .icon = "icon:hourglass",
     .pickupLook = "pickup:hourglass",
     .tint = {1.0f, 0.3f, 0.28f, 1},
     .pickup = &Helper::PowerUpRed,
     .barColour = &Progress::red,
     .material = &Progress::redMaterial,
     .press = PressRed,
     .release = PowerSteps::releaseRed,
     .end = EndRed,
     .pilot = {4.0f, 1, 2, Aim::None, false, false}},
    {.colour = "blue",
     .poolTag = "Blue",
     .type = "BluePowerUp",
     .banner = "SHIELD",
     .icon = "icon:shield",
     .pickupLook = "pickup:shield",
     .tint = {0.3f, 0.55f, 1.0f, 1},
     .pickup = &Helper::PowerUpBlue,
     .barColour = &Progress::blue,
     .material = &Progress::blueMaterial,
     .press = PressBlue,
     .release = ReleaseBlue,
     .end = EndThroughControls<ReleaseBlue>,
     .pilot = {3.5f, 1, kNever, Aim::None, true, true}},
    {.colour = "yellow",
     .poolTag = "Yellow",
     .type = "YellowPowerUp",
     .banner = "SPEED",
     .icon = "icon:chevrons",
     .pickupLook = "pickup:chevrons",
     .tint = {1.0f, 0.88f, 0.25f, 1},
     .pickup = &Helper::PowerUpYellow,
     .barColour = &Progress::yellow,
     .material = &Progress::yellowMaterial,
     .press = PressYellow,
     .release = ReleaseYellow,
     .end = EndThroughControls<ReleaseYellow>,
     .pilot = {0, kNoCount, 3, Aim::None, false, false}},
    {.colour = "cyan",
     .poolTag = "Cyan",
     .type = "CyanPowerUp",
     .banner = "BACK FIRE",
     .icon = "icon:uturn",
     .pickupLook = "pickup:uturn",
     .tint = {0.25f, 0.95f, 1.0f, 1},
     .pickup = &Helper::PowerUpCyan,
     .barColour = &Progress::cyan,
     .material = &Progress::cyanMaterial,
     .press = PressCyan,
     .release = ReleaseCyan,
     .end = EndThroughControls<ReleaseCyan>,
     .pilot = {0, kNoCount, kNever, Aim::Behind, false, false}},
    {.colour = "orange",
     .poolTag = "Orange",
     .type = "OrangePowerUp",
     .banner = "FIRE",
     .icon = "icon:flame",
     .pickupLook = "pickup:flame",
     .tint = {1.0f, 0.58f, 0.18f, 1},
     .pickup = &Helper::PowerUpOrange,
     .barColour = &Progress::orange,
     .material = &Progress::orangeMaterial,
     .press = PressOrange,
     .release = ReleaseOrange,
     .end = EndThroughControls<ReleaseOrange>,
     .pilot = {0, kNoCount, kNever, Aim::Ahead, false, false}},
    {.colour = "purple",
     .poolTag = "Purple",
     .type = "PurplePowerUp",
     .banner = "INVISIBLE",
     .icon = "icon:eye",
     .pickupLook = "pickup:eye",
     .tint = {0.75f, 0.4f, 1.0f, 1},
     .pickup = &Helper::PowerUpPurple,
     .barColour = &Progress::purple,
     .material = &Progress::purpleMaterial,
     .press = PressPurple,
     .release = ReleasePurple,
     .end = EndThroughControls<ReleasePurple>,
     .pilot = {1.8f, 3, kNever, Aim::None, true, false}},
}};

namespace {
template <const char* Power::*Field>
int IndexOf(std::string_view text) {
  for (std::size_t i = 0; i < kPowers.size(); ++i)
    if (text == kPowers[i].*Field) return static_cast<int>(i);
  return -1;
}
}  // namespace

int PowerIndexOfType(std::string_view type) { return IndexOf<&Power::type>(type); }
int PowerIndexOfPool(std::string_view tag) { return IndexOf<&Power::poolTag>(tag); }
int PowerIndexOfBanner(std::string_view text) { return IndexOf<&Power::banner>(text); }
