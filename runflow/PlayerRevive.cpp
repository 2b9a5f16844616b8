// The star's side of death and revive: one second after a fatal hit, the revive dialog when a
// rewarded video is ready, else the way home.
#include "core/Helper.h"
#include "core/PlayerController.h"
#include "energy/Progress.h"
#include "platform/runtime.h"
#include "runflow/AdManager.h"

void PlayerController::reviveDialog() {
  // A death in the run's last second must not offer a revive over the victory, or take a won
  // run home.
  if (progress && progress->runWon) return;
  Helper* h = helper ? helper : Helper::instance;
  AdManager* ads = AdManager::instace;
  if (ads && ads->CheckIfrewardAdisloaded()) {
    if (watchanAddialog) watchanAddialog->setActive(true);
    if (blurscreen) blurscreen->setActive(true);
    if (h) {
      h->Ispaused = true;
      h->IsPlayerDead = true;
    }
    // Releasing the red power restores the time scale, so the freeze must come after it.
    if (progress) progress->onReleasePowerAll();
    ld::Time::setTimeScale(0);
    return;
  }
  if (h) {
    h->PowerType.clear();
    h->onPower = false;
  }
  if (ads) ads->ShowinterstitialAd();
  else ld::Log::write("failed to load ad");
  GetToHome();
}

void PlayerController::onDead() {
  if (progress) progress->onReleasePowerAll();
}
