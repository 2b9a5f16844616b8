#pragma once
// The 500-second clock, the level schedule, the stored score and victory.
#include "platform/math.h"
#include "platform/object.h"

namespace ld {
class Text;
class ParticleSystem;
class Animator;
}  // namespace ld
class SpawnerManager;
class Helper;
class ShootingStarSpawner;
class Progress;

/// The stored best score; a stored value the clock can never show (below 0, above 500) counts as
/// none, so a damaged value cannot hold the best score for ever. The file keeps it until beaten.
int StoredBestScore();

/// Runs the clock and the twelve levels of a run.
class Score : public ld::Behaviour {
  LD_COMPONENT(Score)
 public:
  ld::Text* ScoreDisplay = nullptr;                ///< the label on this object (first frame)
  float StartTime = 500;                           ///< seconds left on the clock
  int timelost = 0;                                ///< StartTime cut to whole seconds: the score
  SpawnerManager* spawnerManager = nullptr;        ///< the wave spawner the levels refill (first frame)
  Helper* helper = nullptr;                        ///< shared game state (first frame)
  int HighscorePT = 500;                           ///< the stored best score when the run began (first frame)
  ShootingStarSpawner* shootingspawner = nullptr;  ///< switched on and paced by the levels (first frame)
  /// The clock colours the levels switch between (scene).
  ld::Color red{1, 0.3f, 0.3f, 1}, blue{0.35f, 0.55f, 1, 1}, cyan{0.2f, 1, 0.9f, 1}, yellow{1, 0.9f, 0.2f, 1},
      purple{0.75f, 0.35f, 1, 1}, orange{1, 0.6f, 0.15f, 1};
  ld::GameObject* blurr = nullptr;           ///< the dimming backdrop behind panels (scene)
  ld::GameObject* exitbtn = nullptr;         ///< the button that leaves a won run (scene)
  ld::GameObject* GAMEOVER = nullptr;        ///< the end-of-run panel (scene)
  ld::GameObject* player = nullptr;          ///< the star (scene)
  Progress* progress = nullptr;              ///< the glow meter and power timer (first frame)
  float aplyMaxPowerUpCharge = 7;            ///< power length the idle timer is held at (levels set it)
  float aplyMaxCharge = 20;                  ///< glow the meter is held at during a power (levels set it)
  ld::ParticleSystem* rippleeffc = nullptr;  ///< played where the star was at victory (scene)
  ld::GameObject* cheerText = nullptr;       ///< the greeting of the first seconds (scene)
  ld::GameObject* confirmExit = nullptr;     ///< the exit dialog the back key opens (scene)
  ld::Animator* score = nullptr;             ///< animates the clock (scene)

  /// The scene's Score, published at creation.
  static inline Score* instance = nullptr;

  /// Describes the clock's fields for scene files.
  void describe(ld::FieldList& f) override;
  /// Publishes `instance`.
  void onCreate() override;
  /// Takes the label and references, starts the clock's animation, reads the best score.
  void onFirstFrame() override;
  /// The back key, the clock and its levels, the stored scores and the held glow and power.
  void onFrame() override;
  /// Withdraws `instance` if it is this one.
  ~Score() override;
};
