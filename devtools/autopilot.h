#pragma once
// The built-in pilot of --autoplay. It looks only at what a player would see (the visible
// sprites and the shown buttons, texts and ad overlay) and acts only through a player's inputs.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math.h"

struct Power;

namespace ld {

class Session;
class PlayerInputs;
class GameObject;
class SpriteRenderer;
class Button;
class Text;
class Scene;

/// Plays the game from the menu through one run and back. Deterministic: it keeps no clock
/// of its own and draws no random numbers.
class Autopilot {
 public:
  /// Acts through `inputs` on the game of `session`.
  Autopilot(Session& session, PlayerInputs& inputs) : session_(session), in_(inputs) {}
  /// Looks at the screen and gives this frame's inputs; call before each frame.
  void act();
  /// Whether a run was played and the menu is back (the pilot has nothing more to do).
  bool finished() const { return finished_; }

 private:
  /// What a sprite on the screen looks like to a player.
  enum class Look {
    Me,
    Meteoroid,
    Rammer,
    Projectile,
    Bomb,
    Charge,
    ShootingStar,
    Pickup,
    Marker,
    Shield,
    Border,
    Other
  };
  struct Seen {
    GameObject* object = nullptr;
    SpriteRenderer* sprite = nullptr;
    SpriteRenderer* core = nullptr;  ///< a rock's core, whose colour tells its kind
    Look look = Look::Other;
    Vec2 pos{}, vel{};
    bool visible = false, seenBefore = false;
  };
  struct Shown {
    std::string path;
    Button* button = nullptr;
  };

  void rescan(Scene& scene);
  void look();
  void menu();
  bool dialogs();
  void fly();
  void workPower();
  bool shown(std::string_view path) const;
  bool tap(std::string_view path);
  Look classify(const GameObject& o, const SpriteRenderer& s) const;
  /// How far the star can go along `dir` before an edge (for the dodges).
  static float room(Vec2 dir, void* self);

  Session& session_;
  PlayerInputs& in_;
  const Scene* scene_ = nullptr;
  int sceneIndex_ = -1;
  std::size_t objectCount_ = 0;
  std::vector<Seen> seen_;
  std::vector<Shown> buttons_;
  std::vector<Text*> texts_;
  GameObject* glowBar_ = nullptr;
  // What the screen showed this frame.
  Vec2 me_{}, myVel_{}, facing_{0, 1};
  bool meVisible_ = false, shieldUp_ = false;
  float glow_ = 1;  ///< the glow bar's fill, 0..1
  float left_ = -11, right_ = 11, bottom_ = -6.5f, top_ = 6.5f;
  const Power* power_ = nullptr;  ///< the power the last banner announced
  bool holding_ = false;
  int holdFrames_ = 0;
  Vec2 steer_{};
  float danger_ = 0;  ///< how pressed the star is, from the last field
  int nearThreats_ = 0;
  float nearestShot_ = 1e9f, nearestBomb_ = 1e9f;
  bool targetAhead_ = false, targetBehind_ = false;
  bool played_ = false, finished_ = false;
  int menuWait_ = 0, adWait_ = 0;
};

}  // namespace ld
