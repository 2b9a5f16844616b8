#pragma once
// Draws a scene: the space backdrop, world sprites, trails and particle bursts under the camera,
// then the UI on the logical screen. Keeps the visual-only state (trail points, particles,
// camera history) that game code never sees.
#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/math.h"
#include "platform/sdl/backdrop.h"
#include "platform/sdl/canvas.h"
#include "platform/sdl/look_registry.h"
#include "platform/sdl/text_cache.h"
#include "platform/sdl/ui_layout.h"

namespace ld {
class Runtime;
class Scene;
class GameObject;
class Button;
class Toggle;
class Joystick;
class Image;
class SpriteRenderer;
class TrailRenderer;
class Animator;
class ParticleSystem;
}  // namespace ld

namespace ld::sdl {

/// A widget that a pointer can hit, as last drawn (UI space).
struct HitItem {
  GameObject* object = nullptr;  ///< the object hit
  UiBox box;                     ///< its box on the screen
  Button* button = nullptr;      ///< its button, if any
  Toggle* toggle = nullptr;      ///< its toggle, if any
  Joystick* joystick = nullptr;  ///< its joystick, if any
  bool blocks = false;  ///< an opaque backdrop or panel: nothing drawn below it can be hit through it
};

/// Where and how an object is seen this frame (world space, tweens applied).
struct Placement {
  Vec2 pos;              ///< where it is drawn
  float rot = 0;         ///< degrees
  Vec2 scale{1, 1};      ///< its scale on each axis
  float alpha = 1;       ///< its opacity after tweens
  float tweenScale = 1;  ///< its scale after tweens
};

/// Draws scenes and keeps their visual-only state.
class ScenePainter {
 public:
  /// A painter drawing through `canvas`, with labels from `text`; both outlive it.
  ScenePainter(Canvas& canvas, TextCache& text);

  /// Advances trails, particles and the camera history by `dt` real seconds.
  void animate(Runtime& rt, float dt);
  /// Draws the whole frame into the renderer (does not present).
  void draw(Runtime& rt);

  /// The logical screen the next frames are drawn on (the design screen until set).
  void setScreen(const ScreenLayout& screen) { screen_ = screen; }
  /// The logical screen drawn on.
  const ScreenLayout& screen() const { return screen_; }
  /// The widgets of the last drawn frame, in drawing order.
  const std::vector<HitItem>& hitItems() const { return hits_; }
  /// The pointer offset (pixels, UI space) a joystick is dragged by, for drawing its knob.
  void setKnob(const Joystick* j, Vec2 offset);
  /// Forgets pictures kept in textures, which a reset renderer has lost; the next frame remakes them.
  void invalidateCaches() { backdrop_.invalidate(); }
  /// The button under the pointer, for hover feedback (null for none).
  void setHovered(const Button* b) { hovered_ = b; }

 private:
  struct TrailPoint {
    Vec2 p;
    float age;
  };
  struct Visual {
    uint64_t lastSeen = 0;
    int lastPlays = 0;
    std::vector<TrailPoint> trail;
  };
  struct Particle {
    Vec2 p, v;
    float age, life, size;
    Color col;
    float rank = 0;  // a spark is drawn while its rank is under the frame's share; a flash's is its burst's
                     // number; a ring's breaks ties between rings of the same strength
    bool ring = false;   // the burst's shock ring: `size` is how far it spreads
    bool flash = false;  // the burst's first instant: a bright glow of radius `size`
  };
  struct WorldItem {
    int order;
    int index;
    GameObject* object;
    SpriteRenderer* sprite;
  };

  void resetForScene(Scene* s);
  Placement place(GameObject& o, float physicsAlpha) const;
  void tween(const Animator& a, float& scale, float& alpha) const;
  void updateCamera(Runtime& rt);
  void burst(Vec2 at, const ParticleSystem& ps, Color tint);

  void drawBackdrop(Color background);
  void drawWorld(Runtime& rt);
  void drawSprite(const SpriteRenderer& sr, const Placement& pl, int seed);
  void drawTrail(const TrailRenderer& tr, const Visual& v, float alpha);
  void drawParticles();
  // Whether screen point `s` lies further than `margin` outside the screen.
  bool offScreen(Vec2 s, float margin) const;
  float sparkRadius(const Particle& p) const;
  float sparkShare() const;
  float oldestFlashDrawn();
  struct RingShape {
    float r, w;      // its outer radius, and a third of its width (pixels)
    float strength;  // its light, with its rank as a tie-break
  };
  RingShape ringShape(const Particle& p) const;
  float faintestBandedRing();
  void drawScreenFlash();
  void drawUi(Runtime& rt);
  void drawUiObject(GameObject& o, const UiBox& parent, float alpha, float scale);
  void drawImage(const Image& img, GameObject& o, const UiBox& box, float alpha);
  void drawToggle(const Toggle& t, GameObject& o, const UiBox& box, float alpha);
  void drawIcon(std::string_view name, const UiBox& box, Color col);

  Vec2 toScreen(Vec2 world) const {
    return {screen_.width * 0.5f + (world.x - camPos_.x) * ppu_,
            screen_.height * 0.5f - (world.y - camPos_.y) * ppu_};
  }

  Canvas& cv_;
  TextCache& text_;
  Backdrop backdrop_;
  ScreenLayout screen_;
  Scene* scene_ = nullptr;
  uint64_t frame_ = 0;
  float clock_ = 0;  // real seconds of animation, for twinkles and pulses
  std::unordered_map<const GameObject*, Visual> visuals_;
  std::vector<Particle> particles_;
  std::vector<Vec2> flashes_;  // this frame's flashes as burst number and radius, youngest first
  std::vector<Vec2> rings_;    // this frame's rings as strength and fill, strongest first
  uint32_t bursts_ = 0;
  std::vector<WorldItem> world_;
  std::vector<HitItem> hits_;
  std::unordered_map<const Joystick*, Vec2> knobs_;
  const Button* hovered_ = nullptr;
  uint32_t rng_ = 0x9E3779B9u;
  // The screen flash of the last burst that asked for one (see ScreenFlash).
  ScreenFlash flash_{0, 1, false, {}};
  Color flashCol_;
  float flashAge_ = 1;

  // The camera: sampled once per physics step and drawn between its last two samples.
  GameObject* camObj_ = nullptr;
  Vec2 camPrev_, camCurr_, camPos_;
  uint64_t camStep_ = ~0ull;
  float camSize_ = 6;
  float ppu_ = 90;  // logical pixels per world unit
};

}  // namespace ld::sdl
