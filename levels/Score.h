#pragma once
// The 500-second clock, the level schedule, the stored score and victory.
#include "platform/math.h"
#include "platform/object.h"

namespace ld { class Text; class ParticleSystem; class Animator; }
class SpawnerManager;
class Helper;
class ShootingStarSpawner;
class Progress;

/// Runs the clock and the twelve levels of a run.
class Score : public ld::Behaviour {
  LD_COMPONENT(Score)
 public:
  ld::Text* ScoreDisplay = nullptr;   ///< the label on this object (first frame)
  float StartTime = 500;
  int timelost = 0;
  SpawnerManager* spawnerManager = nullptr;
  Helper* helper = nullptr;
  int HighscorePT = 500;
  ShootingStarSpawner* shootingspawner = nullptr;
  ld::Color red{1, 0.3f, 0.3f, 1}, blue{0.35f, 0.55f, 1, 1}, cyan{0.2f, 1, 0.9f, 1},
      yellow{1, 0.9f, 0.2f, 1}, purple{0.75f, 0.35f, 1, 1}, orange{1, 0.6f, 0.15f, 1};
  ld::GameObject* blurr = nullptr;        ///< scene
  ld::GameObject* exitbtn = nullptr;      ///< scene
  ld::GameObject* GAMEOVER = nullptr;     ///< scene
  ld::GameObject* player = nullptr;       ///< scene
  Progress* progress = nullptr;
  float aplyMaxPowerUpCharge = 7;
  float aplyMaxCharge = 20;
  ld::ParticleSystem* rippleeffc = nullptr;  ///< scene
  ld::GameObject* cheerText = nullptr;       ///< scene
  ld::GameObject* confirmExit = nullptr;     ///< scene
  ld::Animator* score = nullptr;             ///< scene

  /// The scene's Score, published at creation.
  static inline Score* instance = nullptr;

  void Describe(ld::FieldList& f) override;
  void onCreate() override;
  void onFirstFrame() override;
  void onFrame() override;
  ~Score() override;
};
