#pragma once
// The --summary line: how a run went, read from the game's state by an observer that only
// watches (it never changes the game).
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "powerups/Powers.h"

namespace ld {

class Session;
class Scene;
class GameObject;
}  // namespace ld
class UIController;
namespace ld {

/// Watches one run frame by frame and tells its outcome, score, level and counts.
class RunSummary {
 public:
  RunSummary();
  ~RunSummary();
  RunSummary(const RunSummary&) = delete;
  /// After each frame: notes what changed since the frame before.
  void afterFrame(Session& session);
  /// Whether a run was played and has ended (the menu was asked for).
  bool runOver() const { return over_; }
  /// The outcome: "victory", "glow out", "hit", "bomb on the shield", "left" or "running".
  const std::string& outcome() const { return outcome_; }
  /// The summary as one JSON line (no newline); `wallSeconds` is the real time the run took.
  std::string json(Session& session, double wallSeconds) const;

  /// What one frame of play looked like (kept so the run's last moment survives the scene).
  struct Sample {
    float clock = 500;                                                                ///< Score.StartTime
    int timelost = 500;                                                               ///< Score.timelost
    float charge = 1;                                                                 ///< Progress.Charge
    bool dead = false, starActive = true, shieldActive = false, reviveShown = false;  ///< the star and panels
  };

 private:
  struct Watched {
    GameObject* object;
    int colour;
    bool active;
  };
  class Watch;
  void attach(Scene& scene);
  void observe();
  void finish();
  void noteEnd();

  Scene* scene_ = nullptr;
  Watch* watch_ = nullptr;
  std::vector<Watched> rocks_, bombs_;
  std::size_t pooled_ = 0;
  GameObject* powerButton_ = nullptr;
  UIController* ui_ = nullptr;
  bool powerHeld_ = false;
  int ripplePlays_ = 0;
  Sample last_;
  bool inRun_ = false, over_ = false, bombOnShield_ = false, everStarted_ = false;
  int lowestTimelost_ = 500;
  std::array<int, kPowerCount> destroyed_{};
  std::array<int, kPowerCount> powers_{};
  int revives_ = 0;
  uint64_t frames_ = 0;
  std::string outcome_ = "running";
};

}  // namespace ld
