#pragma once
// Colour rules shared by the world and UI painters.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/math.h"

namespace ld::sdl {

/// Makes every material whose name contains `key` (any case; `key` in lower case) tinted `tint`;
/// keys are tried in the order they were registered. Call at start-up.
void RegisterMaterialTint(std::string key, Color tint);

/// The colour a material name stands for (the first registered key it contains); alpha 0 for
/// names with none, which leave colours as they are.
Color MaterialTint(std::string_view material);

/// `c` dressed in a material's tint (see MaterialTint); alpha is kept.
Color ApplyMaterial(Color c, Color tint);

/// Channel-wise product of two colours.
constexpr Color Multiply(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

/// `c` moved toward white by `t` (0..1); alpha is kept.
constexpr Color Lighten(Color c, float t) {
  return {c.r + (1 - c.r) * t, c.g + (1 - c.g) * t, c.b + (1 - c.b) * t, c.a};
}

/// `c` darkened by `t` (0..1); alpha is kept.
constexpr Color Darken(Color c, float t) { return {c.r * (1 - t), c.g * (1 - t), c.b * (1 - t), c.a}; }

/// A repeatable pseudo-random number in [0, 1) from an integer.
float Hash01(uint32_t x);

}  // namespace ld::sdl
