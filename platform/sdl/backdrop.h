#pragma once
// The space behind every scene: a gradient and far nebulae, kept in a texture because they fill
// the screen several times over and change only with the window or the level, then the star
// field, which twinkles and is drawn live on top.
#include <SDL.h>

#include "platform/math.h"
#include "platform/sdl/canvas.h"
#include "platform/sdl/ui_layout.h"

namespace ld::sdl {

/// Draws the backdrop of a frame, caching what does not move with time.
class Backdrop {
 public:
  /// A backdrop drawn through `canvas`, which outlives it.
  explicit Backdrop(Canvas& canvas) : cv_(canvas) {}
  /// Frees the cached texture (before the renderer goes).
  ~Backdrop();
  Backdrop(const Backdrop&) = delete;
  Backdrop& operator=(const Backdrop&) = delete;

  /// Draws the backdrop over the whole `screen` for a scene whose camera background is `bg`,
  /// seen from `cam` (world units) at `clock` seconds of animation; first thing in a frame.
  void draw(Color bg, Vec2 cam, const ScreenLayout& screen, float clock);
  /// Forgets the cached picture (its texture is lost with a reset device or its targets); the
  /// next frame makes it again.
  void invalidate();

 private:
  void paintFar(Color bg, Vec2 offset, float width, float height, Vec2 parallax);
  void paintStars(Vec2 cam, float width, float height, float clock);
  bool rebuild(Color bg, const ScreenLayout& screen, int outW, int outH, Vec2 parallax);

  Canvas& cv_;
  SDL_Texture* tex_ = nullptr;
  bool unsupported_ = false;  // the renderer cannot draw into textures: everything is drawn live
  // What the cached picture was made for.
  Color bg_{};
  int outW_ = 0, outH_ = 0;
  float width_ = 0, height_ = 0;
  Vec2 parallax_{};
};

}  // namespace ld::sdl
