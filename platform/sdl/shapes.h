#pragma once
// What looks draw with: soft glows, filled shapes and lines in logical screen pixels (y down).
// No SDL here, so that a game's looks draw through the window without seeing its library.
#include "platform/math.h"

namespace ld::sdl {

/// The drawing calls a look may make; the window's Canvas is the implementation. Call only while
/// a frame is being drawn.
class Shapes {
 public:
  /// A painter of shapes may be owned through this base.
  virtual ~Shapes() = default;
  /// Switches to plain alpha-blended shapes.
  virtual void normal() = 0;
  /// Switches to additive blending (glows, sparks, trails).
  virtual void additive() = 0;
  /// A filled disc with a centre colour fading to an edge colour.
  virtual void disc(Vec2 c, float r, Color inner, Color outer, int segments = 0) = 0;
  /// A filled disc of one colour.
  void disc(Vec2 c, float r, Color col) { disc(c, r, col, col); }
  /// A ring between radii `r0` and `r1`, optionally only the arc from `a0` to `a1` (radians).
  virtual void ring(Vec2 c, float r0, float r1, Color col, float a0 = 0, float a1 = 6.2831853f,
                    int segments = 0) = 0;
  /// A convex polygon filled from its first point.
  virtual void convex(const Vec2* pts, int n, Color col) = 0;
  /// A polygon filled as a fan from `centre`, with a centre colour and an edge colour.
  virtual void fan(Vec2 centre, const Vec2* pts, int n, Color inner, Color outer) = 0;
  /// A triangle.
  virtual void triangle(Vec2 a, Vec2 b, Vec2 c, Color col) = 0;
  /// A quad given corner by corner, each with its colour.
  virtual void quad(Vec2 a, Vec2 b, Vec2 c, Vec2 d, Color ca, Color cb, Color cc, Color cd) = 0;
  /// A thick straight line with square ends.
  virtual void line(Vec2 a, Vec2 b, float width, Color col) = 0;
  /// An axis-aligned rectangle (x, y is the top left corner).
  virtual void rect(float x, float y, float w, float h, Color col) = 0;
  /// A rectangle filled with a vertical gradient.
  virtual void rectGradient(float x, float y, float w, float h, Color top, Color bottom) = 0;
  /// An axis-aligned rectangle with rounded corners.
  virtual void roundRect(float x, float y, float w, float h, float radius, Color col) = 0;
  /// The outline of a rounded rectangle.
  virtual void roundRectOutline(float x, float y, float w, float h, float radius, float width, Color col) = 0;
  /// A soft radial glow of radius `r` (additive; the colour's alpha is its strength).
  virtual void glow(Vec2 c, float r, Color col) = 0;
  /// A soft glow stretched along `dir` (unit vector): `len` half-length, `r` half-width.
  virtual void glowStreak(Vec2 c, Vec2 dir, float len, float r, Color col) = 0;
};

}  // namespace ld::sdl
