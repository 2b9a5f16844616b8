// The clock of a run: counts 500 seconds down, applies the level whose start it shows, stores
// the score and the best score, and ends the run in victory at 0.
#include "levels/Score.h"

#include <charconv>
#include <cmath>

#include "core/Helper.h"
#include "energy/Progress.h"
#include "energy/ShootingStarSpawner.h"
#include "levels/LevelSchedule.h"
#include "levels/SpawnerManager.h"
#include "platform/render.h"
#include "platform/runtime.h"
#include "platform/settings.h"
#include "platform/ui.h"

void Score::describe(ld::FieldList& f) {
  f.ref("ScoreDisplay", ScoreDisplay);
  f.add("StartTime", StartTime);
  f.add("timelost", timelost);
  f.add("HighscorePT", HighscorePT);
  f.add("red", red);
  f.add("blue", blue);
  f.add("cyan", cyan);
  f.add("yellow", yellow);
  f.add("purple", purple);
  f.add("orange", orange);
  f.add("blurr", blurr);
  f.add("exitbtn", exitbtn);
  f.add("GAMEOVER", GAMEOVER);
  f.add("player", player);
  f.add("aplyMaxPowerUpCharge", aplyMaxPowerUpCharge);
  f.add("aplyMaxCharge", aplyMaxCharge);
  f.ref("rippleeffc", rippleeffc);
  f.add("cheerText", cheerText);
  f.add("confirmExit", confirmExit);
  f.ref("score", score);
}

void Score::onCreate() { instance = this; }

Score::~Score() {
  if (instance == this) instance = nullptr;
}

int StoredBestScore() {
  const int stored = ld::Prefs::getInt("HighScore", 500);
  return stored < 0 || stored > 500 ? 500 : stored;
}

void Score::onFirstFrame() {
  ScoreDisplay = gameObject().getComponent<ld::Text>();
  spawnerManager = SpawnerManager::instance;
  helper = Helper::instance;
  shootingspawner = ShootingStarSpawner::instance;
  progress = Progress::instance;
  if (score) {
    score->setTrigger("onstart");
    score->setBool("startanim", true);
  }
  HighscorePT = StoredBestScore();
  aplyMaxPowerUpCharge = 7;
  aplyMaxCharge = 20;
  // Until the clock first counts, the score is the time on the clock, not 0: a run paused on
  // its first frame must not be stored as a completed one.
  timelost = static_cast<int>(StartTime);
}

namespace {
// Written in place: a few digits fit the label's own storage, so nothing is allocated per frame.
void ShowWholeSeconds(ld::Text& label, int seconds) {
  char digits[16];
  auto end = std::to_chars(digits, digits + sizeof digits, seconds).ptr;
  label.text.assign(digits, end);
}
}  // namespace

void Score::onFrame() {
  if (ld::Input::backKeyDown()) {
    if (confirmExit) confirmExit->setActive(true);
    if (blurr) blurr->setActive(true);
    ld::Time::setTimeScale(0);
    if (helper) {
      helper->IsPlayerDead = false;
      helper->Ispaused = true;
    }
  }

  if (!helper || !helper->Ispaused) {
    StartTime -= ld::Time::deltaTime();
    timelost = static_cast<int>(std::trunc(StartTime));
    if (ScoreDisplay) ShowWholeSeconds(*ScoreDisplay, timelost);
    ApplySchedule(*this);
  }

  ld::Prefs::setIntDeferred("Score", timelost);
  const int stored = ld::Prefs::getInt("Score", 0);
  if (stored < HighscorePT) ld::Prefs::setIntDeferred("HighScore", stored);

  if (timelost < 496 && cheerText && cheerText->activeSelf()) cheerText->setActive(false);

  if (progress) {
    if (progress->PowerUpEnd) {
      progress->PowerUPCharge = aplyMaxPowerUpCharge;
      progress->Max = aplyMaxPowerUpCharge;
    } else {
      progress->MaxCharge = aplyMaxCharge;
      progress->Charge = aplyMaxCharge;
    }
  }
}
