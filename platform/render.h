#pragma once
// What can be seen in the world: sprites, trails, particle bursts, animation controllers, the
// camera, and effect objects that remove themselves. These components hold data only; the
// window's renderer draws them (nothing here needs a window).
#include <string>
#include <vector>

#include "component.h"
#include "math.h"

namespace ld {

/// A procedural sprite. `shape` names a look the game registered with the window's painter;
/// "circle" and unregistered names are drawn as a plain lit disc.
class SpriteRenderer : public Component {
  LD_COMPONENT(SpriteRenderer)
 public:
  /// The look's name (see the class comment).
  std::string shape = "circle";
  Color color{1, 1, 1, 1};           ///< the tint
  Color materialColor{1, 1, 1, 1};   ///< the material's colour (its alpha carries brightness)
  std::string material = "default";  ///< the material's name (tinted by the colour it names)
  Vec2 size{1, 1};                   ///< world units at scale 1
  /// Higher draws later, over lower.
  int sortingOrder = 0;
  /// Describes the sprite's fields for scene files.
  void describe(FieldList& f) override;
};

/// A fading streak behind a moving object.
class TrailRenderer : public Component {
  LD_COMPONENT(TrailRenderer)
 public:
  /// The material's name (tinted by the colour it names).
  std::string material = "default";
  /// Colour at the head of the streak.
  Color startColor{1, 1, 1, 0.5f};
  /// Colour at the tail.
  Color endColor{1, 1, 1, 0};
  float time = 0.4f;  ///< seconds a point lasts
  /// World units across at the head.
  float width = 0.3f;
  /// Describes the trail's fields for scene files.
  void describe(FieldList& f) override;
  /// Forgets the streak so far.
  void Clear() {
    clearRequested = true;
    ++clears;
  }
  bool clearRequested = false;  ///< renderer side: drop the points
  int clears = 0;               ///< how often Clear was called (tests)
};

/// A burst of particles at the object's position.
class ParticleSystem : public Component {
  LD_COMPONENT(ParticleSystem)
 public:
  /// Colour of a new particle.
  Color startColor{1, 1, 1, 1};
  /// Particles per burst.
  int count = 24;
  /// Top speed of a particle, world units per second.
  float speed = 3;
  /// Seconds a particle lasts.
  float lifetime = 0.6f;
  /// World units across a particle.
  float size = 0.15f;
  bool playOnActivate = true;  ///< bursts whenever the object becomes active
  void describe(FieldList& f) override;
  /// Starts a new burst from the object's position.
  void Play() {
    playRequested = true;
    ++plays;
  }
  bool playRequested = false;  ///< renderer side: emit
  int plays = 0;               ///< how often Play was called (tests)
};

/// Drives small built-in tweens from named flags and triggers. `tween` picks the tween:
/// "shake" (trigger "shake"), "pulse" (any of the flags the game registered as throbbing),
/// "banner" (trigger), "clock" (trigger), "pop" (trigger), or "" for none.
class Animator : public Component {
  LD_COMPONENT(Animator)
 public:
  /// The tween driven (see the class comment).
  std::string tween;
  /// Describes the animator's fields for scene files.
  void describe(FieldList& f) override;
  /// Fires a named trigger.
  void setTrigger(const std::string& name);
  /// Sets a named flag.
  void setBool(const std::string& name, bool v);
  /// A named flag's value; false when never set.
  bool getBool(const std::string& name) const;
  /// How often a trigger was fired (tests).
  int triggerCount(const std::string& name) const;
  /// Every flag set so far and its value, in the order first set (tests and scripts).
  const std::vector<std::pair<std::string, bool>>& flags() const { return flags_; }
  /// Every trigger fired so far and how often, in the order first fired (tests and scripts).
  const std::vector<std::pair<std::string, int>>& triggers() const { return triggers_; }
  /// Renderer side: seconds since the last trigger (large when none).
  float sinceTrigger = 1e9f;
  /// Renderer side: the name of the last trigger fired.
  std::string lastTrigger;
  /// Advances the tween clock (called by the engine each frame with the frame time).
  void advance(float dt) { sinceTrigger += dt; }

 private:
  std::vector<std::pair<std::string, bool>> flags_;
  std::vector<std::pair<std::string, int>> triggers_;
};

/// The view: an orthographic camera showing `size` world units from its centre to the top edge.
class Camera : public Component {
  LD_COMPONENT(Camera)
 public:
  /// World units from the centre to the top edge.
  float size = 6;
  /// What the frame is cleared to.
  Color background{0.02f, 0.02f, 0.06f, 1};
  /// Describes the camera's fields for scene files.
  void describe(FieldList& f) override;
};

/// Removes its object `lifetime` seconds of game time after it became active. The engine
/// recycles such objects: a later copy of the same original reuses a removed one.
class AutoRemove : public Component {
  LD_COMPONENT(AutoRemove)
 public:
  /// Game seconds from activation to removal.
  float lifetime = 1;
  float age = 0;  ///< engine side
  void describe(FieldList& f) override;
};

}  // namespace ld
