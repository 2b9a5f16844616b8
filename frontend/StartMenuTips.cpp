// The menu's tip line, the share button and the web links.
#include <array>

#include "build_settings.h"
#include "frontend/StartMenu.h"
#include "platform/hash.h"
#include "platform/os.h"
#include "platform/runtime.h"
#include "platform/ui.h"

namespace {

// Draws a number from a seed, maps it to a tip and writes it to the menu's label, with a coroutine
// timing each cycle. The button handlers beside it stand apart from that path and pass straight to
// the platform's share and link calls.
constexpr int kFirstTip = 2;
constexpr std::array<const char*, 13> kTips = {
    "POP THE METEOROIDS",
    "USE SHIELD TO PROTECT AND DEFLECT PROJECTILES",
    "DON'T TOUCHT THE YELLOW METEOROIDS",
    "STAY AWAY FROM METEOROIDS WHEN THEY ARE CHARGED",
    "CHECK THE METEOROIDS IF CHARGED BY THE CORE COLOR",
    "POST YOUR LOWEST TIME WITH SCREENSHOT IN YOUR DISCORD SERVER",
    "GREEN METEOROIDS HAVE STATIC TIME BOMBS INSTEAD OF PROJECTILES",
    "COLLECT THE CHARGE POINTS TO KEEP THE STAR GLOW",
    "FALLING SHOOTING STARS GIVES YOU EXTRA GLOW POINTS",
    "CUSTOMIZE YOUR GAME CONTROLS IN SETTINGS",
    "REPORT BUG OR YOUR FEEDBACKS IN OUR DISCORD SERVER",
    "USING SHIELD CAN BE PROTECTIVE BUT IT SLOWS DOWN THE MOVEMENT",
    "EACH POWER UPS LASTS SHORT PERIOD OF TIME",
};
// Number 1 is a draw that shows nothing new.
constexpr int kDrawLow = 1, kDrawHigh = 15;
constexpr float kTipDelay = 2, kTipHold = 4;

}  // namespace

// Numbers 2 to 14 map to entries 0 to 12; anything else gives null. The upper bound follows the
// table's size but kDrawHigh does not, so an added tip also needs kDrawHigh raised or it is never
// drawn.
const char* TipText(int number) {
  if (number < kFirstTip || number >= kFirstTip + static_cast<int>(kTips.size())) return nullptr;
  return kTips[number - kFirstTip];
}

int DrawTipNumber(uint64_t seed) {
  uint64_t state = seed;
  // The high end is exclusive: 15 - 1 = 14 outcomes, so draws run from 1 to 14.
  const uint64_t span = kDrawHigh - kDrawLow;
  // Reject the top sliver of the range so every number is equally likely.
  const uint64_t limit = UINT64_MAX - UINT64_MAX % span;
  uint64_t v;
  // UINT64_MAX % 14 is 1, so just the two topmost values are drawn again.
  do v = ld::SplitMix(state);
  while (v >= limit);
  return kDrawLow + static_cast<int>(v % span);
}

void StartMenu::randomtipfunc(int choosenno) {
  const char* tip = TipText(choosenno);
  // A draw of 1 has no text, so the label keeps its previous tip.
  if (tip && randomTips) randomTips->text = tip;
}

ld::Routine StartMenu::randomTipCoro() {
  // A fresh generator each cycle, seeded from the run's source so a run repeats from its seed.
  const int draw = DrawTipNumber(ld::Runtime::current().randomNext());
  lastDraw_ = draw;
  // Stays false through both waits, 2 + 4 = 6 seconds, with the label changing after the first.
  CanRandom = false;
  co_await ld::WaitSeconds(kTipDelay);
  randomtipfunc(draw);
  co_await ld::WaitSeconds(kTipHold);
  CanRandom = true;
}

void StartMenu::Sharebtn() {
  PlayEffect();
  ld::os::Share(subject, body);
}

void StartMenu::Joindiscordbtn() {
  PlayEffect();
  ld::os::OpenUrl(ld::build::LINK_COMMUNITY);
}

void StartMenu::Joinfacebookpage() {
  PlayEffect();
  ld::os::OpenUrl(ld::build::LINK_FACEBOOK);
}

void StartMenu::Joininstagrampage() {
  PlayEffect();
  ld::os::OpenUrl(ld::build::LINK_INSTAGRAM);
}

void StartMenu::Jointwitterpage() {
  PlayEffect();
  ld::os::OpenUrl(ld::build::LINK_TWITTER);
}

void StartMenu::RateApp() {
  PlayEffect();
  ld::os::OpenUrl(ld::build::LINK_STORE);
}

void StartMenu::privacypolicylink() { ld::os::OpenUrl(ld::build::LINK_PRIVACY); }
