// The play scene's pause, exit and return-home buttons, the revive dialog's buttons and the
// revive itself. Every way out of a run ends in GetToHome's scene change.
#include "core/Helper.h"
#include "energy/Progress.h"
#include "frontend/AudioManager.h"
#include "platform/render.h"
#include "platform/runtime.h"
#include "platform/settings.h"
#include "powerups/UIController.h"
#include "runflow/AdManager.h"
#include "runflow/ReturnHome.h"

namespace {

/// Where a revived star and its ripple appear: the arena's centre, in front of the backdrop.
constexpr ld::Vec3 kRevivePoint{0, 0, 1};

/// The one UIController whose first frame installed the focus-loss pause.
UIController* focusHookOwner = nullptr;

Helper* SharedState(UIController& ui) { return ui.helper ? ui.helper : Helper::instance; }

void Show(ld::GameObject* panel, bool on) {
  if (panel) panel->setActive(on);
}

}  // namespace

void UIController::DescribeFlow(ld::FieldList& f) {
  f.add("PauseMenu", PauseMenu);
  f.add("blurr", blurr);
  f.add("watchanAddialog", watchanAddialog);
  f.add("confirmexit", confirmexit);
  f.add("confirmRewardUI", confirmRewardUI);
  f.ref("rippleeffx", rippleeffx);
  f.handler<&UIController::Onpause>("Onpause");
  f.handler<&UIController::Onresume>("Onresume");
  f.handler<&UIController::Dissmissexit>("Dissmissexit");
  f.handler<&UIController::sendUserTomain>("sendUserTomain");
  f.handler<&UIController::showInterstial>("showInterstial");
  f.handler<&UIController::GetToHome>("GetToHome");
  f.handler<&UIController::ExitDialog>("ExitDialog");
  f.handler<&UIController::playEffect>("playEffect");
  f.handler<&UIController::LoadrewardAd>("LoadrewardAd");
  f.handler<&UIController::confirmReward>("confirmReward");
}

void UIController::InstallFlowHooks() {
  focusHookOwner = this;
  // Onpause itself leaves a run that is already stopped as it is.
  ld::Runtime::current().focusLostHook = [this] { Onpause(); };
}

void UIController::onDestroy() {
  if (focusHookOwner != this) return;
  focusHookOwner = nullptr;
  if (ld::Runtime::hasCurrent()) ld::Runtime::current().focusLostHook = nullptr;
}

void UIController::Onpause() {
  // Over a run that is already stopped (exit or revive dialog, victory) the pause menu would
  // only bring a Resume that sets the game going beneath the other panel.
  Helper* h = SharedState(*this);
  if (h && h->Ispaused) return;
  playEffect();
  if (h) h->Ispaused = true;
  ld::Time::setTimeScale(0);
  Show(PauseMenu, true);
  Show(blurr, true);
}

void UIController::Onresume() {
  // The exit dialog is left only by its own buttons; a Resume beneath it would run the game
  // under a dialog that still asks whether to leave.
  if (confirmexit && confirmexit->activeInHierarchy()) return;
  playEffect();
  ld::Time::setTimeScale(1);
  if (Helper* h = SharedState(*this)) h->Ispaused = false;
  Show(PauseMenu, false);
  Show(blurr, false);
}

void UIController::Dissmissexit() {
  Show(confirmexit, false);
  // Staying goes back to the panel the dialog opened over: the pause menu stays paused, and the
  // revive offer stays frozen over the dead star, so neither the clock nor the glow runs on
  // while the player still decides.
  const bool pausedBeneath = PauseMenu && PauseMenu->activeInHierarchy();
  const bool offerBeneath = (watchanAddialog && watchanAddialog->activeInHierarchy()) ||
                            (confirmRewardUI && confirmRewardUI->activeInHierarchy());
  if (pausedBeneath || offerBeneath) {
    if (Helper* h = SharedState(*this)) {
      h->Ispaused = true;
      if (offerBeneath) h->IsPlayerDead = true;
    }
    playEffect();
    return;
  }
  ld::Time::setTimeScale(1);
  if (Helper* h = SharedState(*this)) {
    h->Ispaused = false;
    h->IsPlayerDead = false;
  }
  Show(blurr, false);
  playEffect();
}

void UIController::sendUserTomain() {
  playEffect();
  showInterstial();
}

void UIController::showInterstial() {
  playEffect();
  if (AdManager::instace) AdManager::instace->ShowinterstitialAd();
  else ld::Log::write("failed to load ad");
  GetToHome();
}

void UIController::GetToHome() {
  playEffect();
  LoadSceneBelow();
}

void UIController::ExitDialog() {
  Show(watchanAddialog, false);
  Show(blurr, false);
  showInterstial();
}

void UIController::playEffect() {
  if (ld::Prefs::getInt("isSound", 1) == 1) AudioManager::Play("click");
}

void UIController::LoadrewardAd() {
  playEffect();
  if (AdManager::instace) AdManager::instace->ShowrewardedAd();
  else LoadSceneBelow();
}

void UIController::confirmReward() {
  if (player) player->transform().setPosition(kRevivePoint);
  if (rippleeffx) {
    rippleeffx->transform().setPosition(kRevivePoint);
    rippleeffx->Play();
  }
  if (Progress* bar = Progress::instance) {
    bar->Charge = bar->MaxCharge;
    bar->PowerUPCharge = bar->Max;
  }
  Helper* h = SharedState(*this);
  if (h)
    for (ld::GameObject* enemy : h->Enemies)
      if (enemy) enemy->setActive(false);
  if (player) player->setActive(true);
  playEffect();
  ld::Time::setTimeScale(1);
  if (h) {
    h->Ispaused = false;
    h->IsPlayerDead = false;
  }
  Show(confirmRewardUI, false);
  Show(blurr, false);
}
