#pragma once
// The play scene's user-interface controller: the power button and the star's volleys
// (powerups/), and the pause, exit and revive controls (runflow/).
#include "platform/math.h"
#include "platform/object.h"

namespace ld { class CircleCollider2D; class SpriteRenderer; class ParticleSystem; }
class Helper;

/// Power controls, volleys, and the run-flow buttons of the play scene.
class UIController : public ld::Behaviour {
  LD_COMPONENT(UIController)
 public:
  // --- power controls ---
  bool DoslowMo = true;   ///< true while slow motion is not applied
  Helper* helper = nullptr;
  float normal = 1;       ///< time scale outside slow motion
  float slowmo = 0.1f;    ///< time scale in slow motion
  ld::CircleCollider2D* cr = nullptr;           ///< the star's collider (first frame)
  ld::GameObject* sheild = nullptr;             ///< the shield (scene)
  ld::GameObject* player = nullptr;             ///< the star (scene)
  ld::SpriteRenderer* spriteRenderer = nullptr; ///< the star's sprite (first frame)
  ld::Color color{1, 1, 1, 1};                  ///< working copy of the star's material colour
  ld::GameObject* demoinfo = nullptr;           ///< the first-power hint (scene)
  ld::GameObject* fxdjoystick = nullptr;        ///< the fixed joystick (scene)
  ld::GameObject* Fljoystick = nullptr;         ///< the floating joystick (scene)
  bool cyanshoot = false, canshoot = false;
  bool orangeshoot = false, Orangecanshoot = false;
  bool purpleInv = false;
  ld::GameObject* shotpoint = nullptr;          ///< orange shots start here (scene, moves with the star)
  ld::GameObject* reverseshotpoint = nullptr;   ///< cyan shots start here (scene, moves with the star)

  // --- run flow ---
  ld::GameObject* PauseMenu = nullptr;          ///< scene
  ld::GameObject* blurr = nullptr;              ///< scene
  ld::GameObject* watchanAddialog = nullptr;    ///< the revive dialog (scene)
  ld::GameObject* confirmexit = nullptr;        ///< the exit dialog (scene)
  ld::GameObject* confirmRewardUI = nullptr;    ///< the reward confirmation (scene)
  ld::ParticleSystem* rippleeffx = nullptr;     ///< ripple at the revive point (scene)

  void Describe(ld::FieldList& f) override;
  void onFirstFrame() override;
  void onFrame() override;

  // power button (powerups/UIControllerPowers.cpp)
  void OnPress();
  void OnRelease();
  void PowerRed();
  void PowerBlue();
  void PowerYellow();
  void PurplePower();
  void BluePowerRelease();
  void YellowPowerRelease();
  void PurplePowerRelease();
  void CyanPowerRelease();
  void OrangePowerRelease();
  ld::Routine Cyanfire();
  ld::Routine Orangefire();
  void Cyanprojectiles();
  void Orangeprojectiles();

  // run flow (runflow/UIControllerFlow.cpp)
  void Onpause();
  void Onresume();
  void Dissmissexit();
  void sendUserTomain();
  void showInterstial();
  void GetToHome();
  void ExitDialog();
  void playEffect();
  void LoadrewardAd();
  void confirmReward();
  /// Makes the app's loss of focus pause the run; call once from onFirstFrame (runflow/).
  void InstallFlowHooks();
  /// Removes the focus-loss pause when the play scene ends (runflow/).
  void onDestroy() override;

 private:
  void RedPowerRelease();
  /// Registers the run-flow handlers (runflow/UIControllerFlow.cpp).
  void DescribeFlow(ld::FieldList& f);
};
