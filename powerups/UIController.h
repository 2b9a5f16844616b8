#pragma once
// The play scene's user-interface controller: the power button and the star's volleys
// (powerups/), and the pause, exit and revive controls (runflow/).
#include "platform/math.h"
#include "platform/object.h"

namespace ld {
class CircleCollider2D;
class SpriteRenderer;
class ParticleSystem;
}  // namespace ld
class Helper;

/// Power controls, volleys, and the run-flow buttons of the play scene.
class UIController : public ld::Behaviour {
  LD_COMPONENT(UIController)
 public:
  // --- power controls ---
  bool DoslowMo = true;                              ///< true while slow motion is not applied
  Helper* helper = nullptr;                          ///< shared game state (first frame)
  float normal = 1;                                  ///< time scale outside slow motion
  float slowmo = 0.1f;                               ///< time scale in slow motion
  ld::CircleCollider2D* cr = nullptr;                ///< the star's collider (first frame)
  ld::GameObject* sheild = nullptr;                  ///< the shield (scene)
  ld::GameObject* player = nullptr;                  ///< the star (scene)
  ld::SpriteRenderer* spriteRenderer = nullptr;      ///< the star's sprite (first frame)
  ld::Color color{1, 1, 1, 1};                       ///< working copy of the star's material colour
  ld::GameObject* demoinfo = nullptr;                ///< the first-power hint (scene)
  ld::GameObject* fxdjoystick = nullptr;             ///< the fixed joystick (scene)
  ld::GameObject* Fljoystick = nullptr;              ///< the floating joystick (scene)
  bool cyanshoot = false, canshoot = false;          ///< cyan volleys held; the next volley may fire
  bool orangeshoot = false, Orangecanshoot = false;  ///< orange volleys held; the next volley may fire
  bool purpleInv = false;                            ///< invisibility held
  ld::GameObject* shotpoint = nullptr;               ///< orange shots start here (scene, moves with the star)
  ld::GameObject* reverseshotpoint = nullptr;        ///< cyan shots start here (scene, moves with the star)

  // --- run flow ---
  ld::GameObject* PauseMenu = nullptr;        ///< the pause menu panel (scene)
  ld::GameObject* blurr = nullptr;            ///< the backdrop behind every panel (scene)
  ld::GameObject* watchanAddialog = nullptr;  ///< the revive dialog (scene)
  ld::GameObject* confirmexit = nullptr;      ///< the exit dialog (scene)
  ld::GameObject* confirmRewardUI = nullptr;  ///< the reward confirmation (scene)
  ld::ParticleSystem* rippleeffx = nullptr;   ///< ripple at the revive point (scene)

  /// Describes the fields and the button handlers of both halves for scene files.
  void describe(ld::FieldList& f) override;
  /// Takes the star's parts, picks the joystick, sets normal time and installs the focus pause.
  void onFirstFrame() override;
  /// Fires the held volleys and keeps invisibility on while it is held.
  void onFrame() override;

  // power button (powerups/UIControllerPowers.cpp)
  /// The power button went down: clears the first-power hint and switches the held power on.
  void OnPress();
  /// The power button came up: switches the held power's effect off.
  void OnRelease();
  /// Slow motion on, unless it already is or the run is frozen.
  void PowerRed();
  /// Shield on: the shield shows, the star's collider turns trigger, the star slows.
  void PowerBlue();
  /// The star speeds up.
  void PowerYellow();
  /// Invisibility on: the star half transparent, its collider a trigger; every frame while held.
  void PurplePower();
  /// Shield off and normal speed; also called when a period ends.
  void BluePowerRelease();
  /// Normal speed; also called when a period ends.
  void YellowPowerRelease();
  /// Invisibility off: opaque star, solid collider; also called when a period ends.
  void PurplePowerRelease();
  /// Stops the cyan volleys; also called when a period ends.
  void CyanPowerRelease();
  /// Nothing to undo: the orange volleys stop with their switch.
  void OrangePowerRelease();
  /// One cyan volley, then a pause before the next may fire.
  ld::Routine Cyanfire();
  /// One orange volley, then a pause before the next may fire.
  ld::Routine Orangefire();
  /// Launches one cyan shot from the reverse shot point.
  void Cyanprojectiles();
  /// Launches one orange shot from the shot point.
  void Orangeprojectiles();

  // run flow (runflow/UIControllerFlow.cpp)
  /// The pause button: freezes the run and shows the pause menu.
  void Onpause();
  /// The pause menu's resume: normal time, the clock runs, the menu goes.
  void Onresume();
  /// The exit dialog's stay: back to the pause menu or revive offer beneath, else the run goes on.
  void Dissmissexit();
  /// A leave button: click, then the interstitial and home.
  void sendUserTomain();
  /// Shows the interstitial if one is loaded, then loads the menu at once.
  void showInterstial();
  /// Click, then loads the menu at once.
  void GetToHome();
  /// The revive dialog's decline: the dialog goes, then the interstitial and home.
  void ExitDialog();
  /// The button click sound, when stored "isSound" is 1.
  void playEffect();
  /// The revive dialog's watch button: the rewarded ad, or home when none is loaded.
  void LoadrewardAd();
  /// The reward confirmation's button: revives the star at the revive point.
  void confirmReward();
  /// Makes the app's loss of focus pause the run; call once from onFirstFrame (runflow/).
  void InstallFlowHooks();
  /// Removes the focus-loss pause when the play scene ends (runflow/).
  void onDestroy() override;

 private:
  friend struct PowerSteps;  // the table of powers names the red release as the button's
  void RedPowerRelease();
  /// Registers the run-flow handlers (runflow/UIControllerFlow.cpp).
  void DescribeFlow(ld::FieldList& f);
};
