#pragma once
// Small value types shared by the engine and the game: 2D/3D vectors, colours, angle helpers.
#include <algorithm>
#include <cmath>

namespace ld {

/// A 2D vector in world units.
struct Vec2 {
  /// The two components.
  float x = 0, y = 0;
  /// The zero vector.
  constexpr Vec2() = default;
  /// The vector (x_, y_).
  constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
  /// Sum.
  constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  /// Difference.
  constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  /// The opposite vector.
  constexpr Vec2 operator-() const { return {-x, -y}; }
  /// Scaled by `s`.
  constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
  /// Divided by `s`.
  constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
  /// Adds `o` in place.
  Vec2& operator+=(Vec2 o) {
    x += o.x;
    y += o.y;
    return *this;
  }
  /// Subtracts `o` in place.
  Vec2& operator-=(Vec2 o) {
    x -= o.x;
    y -= o.y;
    return *this;
  }
  /// Exact equality of both components.
  constexpr bool operator==(const Vec2&) const = default;
  /// Length of the vector.
  float length() const { return std::sqrt(x * x + y * y); }
  /// Unit vector in the same direction; zero stays zero (as very short vectors do).
  Vec2 normalized() const {
    float l = length();
    return l > 1e-5f ? Vec2{x / l, y / l} : Vec2{};
  }
  /// Dot product.
  constexpr float dot(Vec2 o) const { return x * o.x + y * o.y; }
};

/// A 3D vector: positions carry a depth (z) that 2D physics ignores.
struct Vec3 {
  /// The three components.
  float x = 0, y = 0, z = 0;
  /// The zero vector.
  constexpr Vec3() = default;
  /// The vector (x_, y_, z_).
  constexpr Vec3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
  /// The 2D vector `v` at depth `z_`.
  constexpr Vec3(Vec2 v, float z_ = 0) : x(v.x), y(v.y), z(z_) {}
  /// Sum.
  constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  /// Difference.
  constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  /// Scaled by `s`.
  constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
  /// Exact equality of all three components.
  constexpr bool operator==(const Vec3&) const = default;
  /// The x and y components, depth dropped.
  constexpr Vec2 xy() const { return {x, y}; }
};

/// A colour as red, green, blue and alpha in 0..1.
struct Color {
  /// The four channels, 0..1.
  float r = 1, g = 1, b = 1, a = 1;
  /// Exact equality of all four channels.
  constexpr bool operator==(const Color&) const = default;
  /// The same colour with another alpha.
  constexpr Color withAlpha(float alpha) const { return {r, g, b, alpha}; }
};

/// Clamps v to [lo, hi].
inline float Clamp(float v, float lo, float hi) { return std::max(lo, std::min(hi, v)); }
/// A steering axis in [-1, 1]; a value that is no number (a broken device or caller) is centred.
inline float AxisValue(float v) { return std::isfinite(v) ? Clamp(v, -1, 1) : 0.0f; }

/// Distance between two points.
inline float Distance(Vec2 a, Vec2 b) { return (a - b).length(); }

/// The difference from angle `from` to angle `to` in degrees, reduced to (-180, 180].
inline float DeltaAngle(float from, float to) {
  float d = std::fmod(to - from, 360.0f);
  if (d <= -180.0f) d += 360.0f;
  if (d > 180.0f) d -= 360.0f;
  return d;
}

/// Moves `current` toward `target` by at most `maxStep`, never passing it.
inline Vec2 MoveTowards(Vec2 current, Vec2 target, float maxStep) {
  Vec2 d = target - current;
  float l = d.length();
  if (l <= maxStep || l == 0.0f) return target;
  return current + d / l * maxStep;
}

/// Degrees to radians: multiply by it.
constexpr float kDegToRad = 3.14159265358979f / 180.0f;
/// Radians to degrees: multiply by it.
constexpr float kRadToDeg = 180.0f / 3.14159265358979f;

/// The facing (up) direction of an object rotated by `degrees` about z.
inline Vec2 UpFromRotation(float degrees) {
  float r = degrees * kDegToRad;
  return {-std::sin(r), std::cos(r)};
}
/// The right-hand direction of an object rotated by `degrees` about z.
inline Vec2 RightFromRotation(float degrees) {
  float r = degrees * kDegToRad;
  return {std::cos(r), std::sin(r)};
}

}  // namespace ld
