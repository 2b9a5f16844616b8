// The menu: scores, the settings dialog and its toggles, the controls demo, starting a run,
// the banner and the back key's exit dialog.
#include "frontend/StartMenu.h"

#include <string>

#include "build_settings.h"
#include "frontend/AudioManager.h"
#include "levels/Score.h"
#include "platform/audio.h"
#include "platform/os.h"
#include "platform/runtime.h"
#include "platform/settings.h"
#include "platform/ui.h"
#include "runflow/AdManager.h"

namespace {

// Must match the entry that AudioManagerStart::onCreate starts, or the music toggle would act on a
// different sound.
const char* const kMusic = "gamemusic";

// A panel the scene leaves unset is skipped, so callers need no null checks.
void Show(ld::GameObject* panel, bool on) {
  if (panel) panel->setActive(on);
}

// A stored 0 stands for a finished game, so it is shown as words and not as a number.
std::string ScoreText(int seconds) { return seconds == 0 ? "Game Finished" : std::to_string(seconds); }

/// Sets a toggle without reporting to its handler, so that start-up stores nothing.
void SetQuietly(ld::Toggle* toggle, bool on) {
  if (!toggle) return;
  // The handler's name is swapped out while the state changes and swapped back afterwards. With
  // the handler in place, start-up would run the turnon and turnoff methods, with their clicks and
  // writes to the settings.
  std::string handler;
  handler.swap(toggle->onValueChanged);
  toggle->setIsOn(on);
  handler.swap(toggle->onValueChanged);
}

}  // namespace

// This is only the starting value: "body" is also a described field, so a scene file can replace
// it.
StartMenu::StartMenu() : body(ld::build::LINK_STORE) {}

void StartMenu::describe(ld::FieldList& f) {
  f.ref("score", score);
  f.add("settingsDialog", settingsDialog);
  f.add("blurr", blurr);
  f.ref("highscore", highscore);
  f.add("loadingSceneholder", loadingSceneholder);
  f.ref("musicback", musicback);
  f.ref("soundback", soundback);
  f.ref("joystickback", joystickback);
  f.ref("fxdback", fxdback);
  f.add("grey", grey);
  f.add("black", black);
  f.ref("musictog", musictog);
  f.ref("soundtog", soundtog);
  f.ref("joysticktog", joysticktog);
  f.ref("fxdjoysticktog", fxdjoysticktog);
  f.ref("musicoff", musicoff);
  f.add("demodialog", demodialog);
  f.add("confirmExit", confirmExit);
  f.ref("randomTips", randomTips);
  f.add("CanRandom", CanRandom);
  f.add("subject", subject);
  f.add("body", body);

  // Scene files refer to handlers by these strings. A method may be renamed in C++, but its string
  // has to stay or the scene's buttons and toggles lose it.
  f.handler<&StartMenu::PlayGame>("PlayGame");
  f.handler<&StartMenu::showdemoControldialog>("showdemoControldialog");
  f.handler<&StartMenu::hidedemoControldialog>("hidedemoControldialog");
  f.handler<&StartMenu::AsyncLoading>("AsyncLoading");
  f.handler<&StartMenu::getSettingMenu>("getSettingMenu");
  f.handler<&StartMenu::dismissDialog>("dismissDialog");
  f.handler<&StartMenu::resume>("resume");
  f.handler<&StartMenu::quiteApp>("quiteApp");
  f.handler<&StartMenu::RemoveAdsBtn>("RemoveAdsBtn");
  f.handler<&StartMenu::PlayEffect>("PlayEffect");
  f.handler<&StartMenu::togglemusicChanged>("togglemusicChanged");
  f.handler<&StartMenu::togglesoundChanged>("togglesoundChanged");
  f.handler<&StartMenu::togglejoystickChanged>("togglejoystickChanged");
  f.handler<&StartMenu::togglefixdjoystic>("togglefixdjoystic");
  f.handler<&StartMenu::turnonmusic>("turnonmusic");
  f.handler<&StartMenu::turnoffmusic>("turnoffmusic");
  f.handler<&StartMenu::turnonsound>("turnonsound");
  f.handler<&StartMenu::turnoffsound>("turnoffsound");
  f.handler<&StartMenu::turnonjoystic>("turnonjoystic");
  f.handler<&StartMenu::turnoffjoystic>("turnoffjoystic");
  f.handler<&StartMenu::turnonfxdjoystic>("turnonfxdjoystic");
  f.handler<&StartMenu::turnoffxdjoystic>("turnoffxdjoystic");
  f.handler<&StartMenu::randomtipfunc>("randomtipfunc");
  f.handler<&StartMenu::Sharebtn>("Sharebtn");
  f.handler<&StartMenu::Joindiscordbtn>("Joindiscordbtn");
  f.handler<&StartMenu::Joinfacebookpage>("Joinfacebookpage");
  f.handler<&StartMenu::Joininstagrampage>("Joininstagrampage");
  f.handler<&StartMenu::Jointwitterpage>("Jointwitterpage");
  f.handler<&StartMenu::RateApp>("RateApp");
  f.handler<&StartMenu::privacypolicylink>("privacypolicylink");
}

void StartMenu::onFirstFrame() {
  // A run left while paused hands the menu a frozen clock, which would hold the tips and stars.
  ld::Time::setTimeScale(1);
  ScoreManagement();
  Onloadinit();
  if (AdManager::instace) AdManager::instace->ShowBannerAd();
}

void StartMenu::onFrame() {
  if (CanRandom) startCoroutine(randomTipCoro());
  // Opening the exit dialog stops the game clock until resume() sets it to 1 again. Pressing the
  // key once more just repeats the same three settings.
  if (ld::Input::backKeyDown()) {
    Show(confirmExit, true);
    Show(blurr, true);
    ld::Time::setTimeScale(0);
  }
}

void StartMenu::ScoreManagement() {
  // Before any score is stored this shows 500.
  if (score) score->text = ScoreText(ld::Prefs::getInt("Score", 500));
  if (highscore) highscore->text = ScoreText(StoredBestScore());
}

void StartMenu::Onloadinit() {
  const bool soundOn = ld::Prefs::getInt("isSound", 1) != 0;
  const bool musicOn = ld::Prefs::getInt("isMusic", 1) != 0;
  // Joystick needs exactly 1 while the others take any non-zero value; the toggles store only 0
  // and 1, so both tests agree. With nothing stored, sound, music and joystick are on and the
  // fixed joystick is off.
  const bool joystickOn = ld::Prefs::getInt("isJoystick", 1) == 1;
  const bool fixedOn = ld::Prefs::getInt("fxdjst", 0) != 0;
  SetQuietly(soundtog, soundOn);
  // Painted by hand, because the silenced handler would otherwise have done it.
  paintToggle(soundback, soundOn);
  SetQuietly(musictog, musicOn);
  paintToggle(musicback, musicOn);
  SetQuietly(joysticktog, joystickOn);
  paintToggle(joystickback, joystickOn);
  SetQuietly(fxdjoysticktog, fixedOn);
  paintToggle(fxdback, fixedOn);
}

void StartMenu::paintToggle(ld::Image* back, bool on) {
  if (back) back->color = on ? black : grey;
}

void StartMenu::PlayEffect() {
  // The toggle's live state decides, and the stored setting stands in only when the scene has no
  // sound toggle. The check belongs here because AudioManagerStart::play() looks at no setting.
  const bool soundOn = soundtog ? soundtog->isOn() : ld::Prefs::getInt("isSound", 1) != 0;
  if (soundOn && musicoff) musicoff->play("click");
}

// --- starting a run ---

void StartMenu::PlayGame() {
  // A missing "firsttime" reads as 1, so a new player gets the demo. The run then starts from
  // hidedemoControldialog(), not from here.
  if (ld::Prefs::getInt("firsttime", 1) == 1) {
    showdemoControldialog();
    return;
  }
  PlayEffect();
  startPlayScene();
}

void StartMenu::showdemoControldialog() { Show(demodialog, true); }

void StartMenu::hidedemoControldialog() {
  Show(demodialog, false);
  // Stored before the run starts, so the next PlayGame() goes straight to the play scene. Closing
  // the demo starts a run however it was opened.
  ld::Prefs::setInt("firsttime", 0);
  PlayEffect();
  startPlayScene();
}

void StartMenu::startPlayScene() {
  if (AdManager::instace) AdManager::instace->HidebannerAd();
  // The play scene must directly follow the menu in the build order: from a menu at index 0 this
  // loads 1, and Progress::GetToHome() goes back by the same single step.
  AsyncLoading(ld::Scenes::activeIndex() + 1);
}

void StartMenu::AsyncLoading(int scene) { startCoroutine(LoadAsynchronously(scene)); }

ld::Routine StartMenu::LoadAsynchronously(int scene) {
  Show(loadingSceneholder, true);
  // The panel is already up when the load begins. The loop then gives control back each frame
  // until isDone is set, so the menu is not blocked; a load that is already done ends the routine
  // without waiting.
  ld::DeferredLoad& load = ld::Scenes::loadDeferred(scene);
  while (!load.isDone) co_await ld::NextFrame();
}

// --- dialogs ---

void StartMenu::getSettingMenu() {
  // Unlike the exit dialog, this one leaves the clock running, so dismissDialog() has no time
  // scale to restore.
  Show(settingsDialog, true);
  Show(blurr, true);
  PlayEffect();
}

void StartMenu::dismissDialog() {
  Show(settingsDialog, false);
  Show(blurr, false);
  PlayEffect();
}

void StartMenu::resume() {
  PlayEffect();
  Show(blurr, false);
  // Undoes the freeze made in onFrame(); without it the tips and stars would stay stopped after
  // the dialog closes.
  ld::Time::setTimeScale(1);
  Show(confirmExit, false);
}

void StartMenu::quiteApp() {
  PlayEffect();
  ld::os::Quit();
}

void StartMenu::RemoveAdsBtn() { PlayEffect(); }

// --- toggles ---

void StartMenu::togglemusicChanged(bool selected) {
  // Uses the state passed in, and the background changes even if the scene has no sound player.
  paintToggle(musicback, selected);
  if (selected) turnonmusic();
  else turnoffmusic();
}

void StartMenu::togglesoundChanged(bool selected) {
  paintToggle(soundback, selected);
  if (selected) turnonsound();
  else turnoffsound();
}

void StartMenu::togglejoystickChanged(bool selected) {
  paintToggle(joystickback, selected);
  if (selected) turnonjoystic();
  else turnoffjoystic();
}

void StartMenu::togglefixdjoystic(bool selected) {
  paintToggle(fxdback, selected);
  if (selected) turnonfxdjoystic();
  else turnoffxdjoystic();
}

void StartMenu::turnonmusic() {
  // Does not look at "isSound", so the music can be switched on while sounds are off.
  Playmusic(kMusic);
  ld::Prefs::setInt("isMusic", 1);
}

void StartMenu::turnoffmusic() {
  Pausemusic(kMusic);
  ld::Prefs::setInt("isMusic", 0);
}

void StartMenu::turnonsound() {
  // The order matters when there is no sound toggle: PlayEffect() then reads the stored value, and
  // would stay silent if 1 were stored after it.
  ld::Prefs::setInt("isSound", 1);
  PlayEffect();
}

// No click here, since sound has just been switched off.
void StartMenu::turnoffsound() { ld::Prefs::setInt("isSound", 0); }

void StartMenu::turnonjoystic() {
  PlayEffect();
  ld::Prefs::setInt("isJoystick", 1);
}

void StartMenu::turnoffjoystic() { ld::Prefs::setInt("isJoystick", 0); }

void StartMenu::turnonfxdjoystic() {
  PlayEffect();
  ld::Prefs::setInt("fxdjst", 1);
}

void StartMenu::turnoffxdjoystic() {
  PlayEffect();
  ld::Prefs::setInt("fxdjst", 0);
}

void StartMenu::Playmusic(const std::string& name) {
  // A missing player, entry or channel makes this do nothing, though turnonmusic() still stores
  // the choice.
  Sounds* entry = musicoff ? musicoff->find(name) : nullptr;
  if (entry && entry->source) entry->source->play();
}

void StartMenu::Pausemusic(const std::string& name) {
  // Works on the entry's channel directly, because AudioManagerStart has play() and find() but no
  // pause of its own.
  Sounds* entry = musicoff ? musicoff->find(name) : nullptr;
  if (entry && entry->source) entry->source->pause();
}
