#pragma once
// The menu scene's controller: scores, the settings dialog and its toggles, the controls demo,
// starting a run behind the loading panel, the banner, the back key's exit dialog, the tip line,
// sharing and the web links.
#include <cstdint>
#include <string>

#include "platform/math.h"
#include "platform/object.h"

namespace ld {
class Text;
class Image;
class Toggle;
}  // namespace ld
class AudioManagerStart;

/// The menu's buttons, toggles and tip cycle (one per menu scene).
class StartMenu : public ld::Behaviour {
  LD_COMPONENT(StartMenu)
 public:
  ld::Text* score = nullptr;                     ///< the last run's score (scene)
  ld::GameObject* settingsDialog = nullptr;      ///< the settings dialog (scene)
  ld::GameObject* blurr = nullptr;               ///< the backdrop behind dialogs (scene)
  ld::Text* highscore = nullptr;                 ///< the best score (scene)
  ld::GameObject* loadingSceneholder = nullptr;  ///< the loading panel (scene)
  ld::Image* musicback = nullptr;                ///< the music toggle's background (scene)
  ld::Image* soundback = nullptr;                ///< the sound toggle's background (scene)
  ld::Image* joystickback = nullptr;             ///< the joystick toggle's background (scene)
  ld::Image* fxdback = nullptr;                  ///< the fixed-joystick toggle's background (scene)
  ld::Color grey{0.45f, 0.45f, 0.5f, 1};         ///< a toggle's background when off
  ld::Color black{0.05f, 0.05f, 0.08f, 1};       ///< a toggle's background when on
  ld::Toggle* musictog = nullptr;                ///< stores "isMusic" (scene)
  ld::Toggle* soundtog = nullptr;                ///< stores "isSound" (scene)
  ld::Toggle* joysticktog = nullptr;             ///< stores "isJoystick" (scene)
  ld::Toggle* fxdjoysticktog = nullptr;          ///< stores "fxdjst" (scene)
  AudioManagerStart* musicoff = nullptr;         ///< the menu's sound player (scene)
  ld::GameObject* demodialog = nullptr;          ///< the controls demo (scene)
  ld::GameObject* confirmExit = nullptr;         ///< the exit dialog (scene)
  ld::Text* randomTips = nullptr;                ///< the tip line (scene)
  bool CanRandom = true;                         ///< a new tip cycle may start
  /// The share text's subject line.
  std::string subject = "Hey check out this fun Game which you can Complete under 10 mins";
  std::string body;  ///< the share text: the store page (build setting)

  /// A menu whose share text is the store page.
  StartMenu();

  /// Describes the fields and named handlers for scene files.
  void describe(ld::FieldList& f) override;
  /// Normal time, the scores, the toggles from the settings, and the banner.
  void onFirstFrame() override;
  /// Starts a tip cycle when due; the back key opens the exit dialog.
  void onFrame() override;

  /// Shows the last and the best score ("Game Finished" for 0).
  void ScoreManagement();
  /// Sets the toggles and their backgrounds from the stored settings, storing nothing.
  void Onloadinit();
  /// Plays "click" on the menu's sound player when the sound toggle is on.
  void PlayEffect();

  // buttons of the menu and its dialogs
  /// The play button: the controls demo on the first run, else click and start the run.
  void PlayGame();
  /// Shows the controls demo.
  void showdemoControldialog();
  /// The demo's close button: never shown again; click; start the run.
  void hidedemoControldialog();
  /// Loads build index `scene` in the background behind the loading panel.
  void AsyncLoading(int scene);
  /// Opens the settings dialog over the backdrop; click.
  void getSettingMenu();
  /// Closes the settings dialog and the backdrop; click.
  void dismissDialog();
  /// The exit dialog's stay button: click; closes it and unfreezes time.
  void resume();
  /// The exit dialog's quit button: click; ends the application.
  void quiteApp();
  /// The remove-ads button: a click and nothing more.
  void RemoveAdsBtn();

  // toggles: each gets the toggle's new state
  /// The music toggle: paints its background, then starts or pauses the music.
  void togglemusicChanged(bool selected);
  /// The sound toggle: paints its background, then stores the choice.
  void togglesoundChanged(bool selected);
  /// The joystick toggle: paints its background, then stores the choice.
  void togglejoystickChanged(bool selected);
  /// The fixed-joystick toggle: paints its background, then stores the choice.
  void togglefixdjoystic(bool selected);
  /// Starts the menu music and stores "isMusic" = 1.
  void turnonmusic();
  /// Pauses the menu music and stores "isMusic" = 0.
  void turnoffmusic();
  /// Stores "isSound" = 1, then clicks.
  void turnonsound();
  /// Stores "isSound" = 0, silently.
  void turnoffsound();
  /// Clicks, then stores "isJoystick" = 1.
  void turnonjoystic();
  /// Stores "isJoystick" = 0, silently.
  void turnoffjoystic();
  /// Clicks, then stores "fxdjst" = 1.
  void turnonfxdjoystic();
  /// Clicks, then stores "fxdjst" = 0.
  void turnoffxdjoystic();
  /// Starts (or continues) the first sound entry called `name`, ignoring the settings.
  void Playmusic(const std::string& name);
  /// Pauses the first sound entry called `name` at its place, ignoring the settings.
  void Pausemusic(const std::string& name);

  // tips, sharing and links (StartMenuTips.cpp)
  /// Shows tip `choosenno` (2..14); any other number leaves the line as it is.
  void randomtipfunc(int choosenno);
  /// One tip cycle: draw, wait 2 s, show, wait 4 s, allow the next.
  ld::Routine randomTipCoro();
  /// The number of the last tip cycle's draw (1..14), 0 before the first.
  int lastTipDraw() const { return lastDraw_; }
  /// Click, then the invitation (`subject`, `body`) to the system's share sheet.
  void Sharebtn();
  /// Click, then the community invitation page.
  void Joindiscordbtn();
  /// Click, then the matching social page (these three).
  void Joinfacebookpage();
  void Joininstagrampage();  ///< as Joinfacebookpage, for its own page
  void Jointwitterpage();    ///< as Joinfacebookpage, for its own page
  /// Click, then the store page.
  void RateApp();
  /// The privacy policy page, without a click.
  void privacypolicylink();

 private:
  ld::Routine LoadAsynchronously(int scene);
  void startPlayScene();
  void paintToggle(ld::Image* back, bool on);
  int lastDraw_ = 0;
};

/// The text of tip `number` (2..14), or null for any other number.
const char* TipText(int number);
/// Draws a tip number in 1..14 from a generator seeded with `seed`.
int DrawTipNumber(uint64_t seed);
