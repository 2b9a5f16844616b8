#pragma once
// The looks a game gives its sprites, by name: a sprite's `shape` picks the painter registered
// under it. The game registers its looks at start-up, before the first frame is drawn; a name
// nobody registered is drawn as a plain lit disc.
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math.h"
#include "platform/sdl/shapes.h"

namespace ld::sdl {

/// A sprite's local unit square turned and scaled into screen pixels (y down).
struct LookFrame {
  Vec2 centre;   ///< the centre in screen pixels
  float c, s;    ///< cosine and sine of the rotation (world, counter-clockwise)
  float sx, sy;  ///< half extents in pixels
  /// The screen point of local offset (x, y), each -1..1 across the sprite.
  Vec2 at(float x, float y) const {
    float lx = x * sx, ly = y * sy;
    return {centre.x + lx * c - ly * s, centre.y - (lx * s + ly * c)};
  }
  /// The screen direction (unit) of local direction (x, y).
  Vec2 dir(float x, float y) const {
    Vec2 d{x * c - y * s, -(x * s + y * c)};
    return d.normalized();
  }
};

/// One sprite to draw, as the scene painter hands it to a look.
struct Look {
  Shapes& cv;                ///< where to draw
  const std::string& shape;  ///< the name the painter was found by
  LookFrame frame;
  Color color;       ///< tint, material and fade applied
  float radius;      ///< the larger half extent, pixels
  float brightness;  ///< the material colour's alpha times the fade, 0..1
  float phase;       ///< a steady angle (radians) of its own per object, for animations
  uint32_t seed;     ///< steady per object: where it stands in the scene
  float clock;       ///< real seconds of animation, for twinkles and pulses
  Vec2 view;         ///< the screen point the camera looks at (what it follows)
  float unit;        ///< screen pixels per world unit
};

/// A function drawing one look.
using LookPainter = void (*)(const Look&);

/// Makes sprites whose shape is `name` (exact) draw with `paint`; a name given again is
/// repainted. Call at start-up, before the first frame is drawn.
void RegisterLook(std::string name, LookPainter paint);

/// The painter registered for `name`, or null.
LookPainter FindLook(std::string_view name);

/// How a burst shows beyond its own sparks: a brief tint of the screen's edges or of all of it,
/// in the burst's colour, fading out.
struct ScreenFlash {
  float strength = 0.2f;    ///< the tint's opacity at its start, 0..1
  float seconds = 0.15f;    ///< how long it takes to fade
  bool whole = false;       ///< the whole screen (true) or a band along its edges (false)
  Color color{0, 0, 0, 0};  ///< the tint; one with no alpha takes the burst's colour
};

/// Makes every burst of an object named `name` (exact; copies keep their original's name) also
/// flash the screen; a name given again is replaced. Call at start-up.
void RegisterScreenFlash(std::string name, ScreenFlash flash);

/// The flash registered for bursts of objects named `name`, or null.
const ScreenFlash* FindScreenFlash(std::string_view name);

/// The Animator flags that make a "pulse" tween throb (any one of them set); replaces the list.
/// Call at start-up.
void SetPulseFlags(std::vector<std::string> flags);

/// The flags set by SetPulseFlags, initially none.
const std::vector<std::string>& PulseFlags();

}  // namespace ld::sdl
