// The press, release and end steps of each power, and the table that names them.
#include "powerups/Powers.h"

#include <limits>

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

constexpr std::array<Power, 6> kPowers{{
    {"red",
     "Red",
     "RedPowerUp",
     "SLOW MO!.",
     "icon:hourglass",
     {1.0f, 0.3f, 0.28f, 1},
     &Progress::red,
     &Progress::redMaterial,
     PressRed,
     PowerSteps::releaseRed,
     EndRed,
     {4.0f, 1, 2, Aim::None, false, false}},
    {"blue",
     "Blue",
     "BluePowerUp",
     "SHIELD",
     "icon:shield",
     {0.3f, 0.55f, 1.0f, 1},
     &Progress::blue,
     &Progress::blueMaterial,
     PressBlue,
     ReleaseBlue,
     EndThroughControls<ReleaseBlue>,
     {3.5f, 1, kNever, Aim::None, true, true}},
    {"yellow",
     "Yellow",
     "YellowPowerUp",
     "SPEED",
     "icon:chevrons",
     {1.0f, 0.88f, 0.25f, 1},
     &Progress::yellow,
     &Progress::yellowMaterial,
     PressYellow,
     ReleaseYellow,
     EndThroughControls<ReleaseYellow>,
     {0, kNoCount, 3, Aim::None, false, false}},
    {"cyan",
     "Cyan",
     "CyanPowerUp",
     "BACK FIRE",
     "icon:uturn",
     {0.25f, 0.95f, 1.0f, 1},
     &Progress::cyan,
     &Progress::cyanMaterial,
     PressCyan,
     ReleaseCyan,
     EndThroughControls<ReleaseCyan>,
     {0, kNoCount, kNever, Aim::Behind, false, false}},
    {"orange",
     "Orange",
     "OrangePowerUp",
     "FIRE",
     "icon:flame",
     {1.0f, 0.58f, 0.18f, 1},
     &Progress::orange,
     &Progress::orangeMaterial,
     PressOrange,
     ReleaseOrange,
     EndThroughControls<ReleaseOrange>,
     {0, kNoCount, kNever, Aim::Ahead, false, false}},
    {"purple",
     "Purple",
     "PurplePowerUp",
     "INVISIBLE",
     "icon:eye",
     {0.75f, 0.4f, 1.0f, 1},
     &Progress::purple,
     &Progress::purpleMaterial,
     PressPurple,
     ReleasePurple,
     EndThroughControls<ReleasePurple>,
     {1.8f, 3, kNever, Aim::None, true, false}},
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
