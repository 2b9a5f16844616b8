// Material colours and small colour helpers.
#include "platform/sdl/looks.h"

#include <cctype>
#include <utility>

#include "platform/named_table.h"

namespace ld::sdl {
namespace {

// Material names are matched by substring: MaterialTint takes the first registered key found in
// the name, and ApplyMaterial blends a colour toward that tint.
bool ContainsNoCase(std::string_view hay, std::string_view needle) {
  if (needle.size() > hay.size()) return false;
  for (size_t i = 0; i + needle.size() <= hay.size(); ++i) {
    size_t k = 0;
    while (k < needle.size() && std::tolower(static_cast<unsigned char>(hay[i + k])) == needle[k]) ++k;
    if (k == needle.size()) return true;
  }
  return false;
}

NamedTable<Color>& Tints() {
  static NamedTable<Color> tints;
  return tints;
}

}  // namespace

void RegisterMaterialTint(std::string key, Color tint) { Tints().set(std::move(key), tint); }

Color MaterialTint(std::string_view m) {
  for (const auto& t : Tints().entries())
    if (ContainsNoCase(m, t.name)) return t.value;
  return {1, 1, 1, 0};
}

Color ApplyMaterial(Color c, Color tint) {
  if (tint.a <= 0) return c;
  // Three quarters of the way to the tint: red 0.2 toward 1.0 gives 0.8.
  constexpr float k = 0.75f;
  return {c.r + (tint.r - c.r) * k, c.g + (tint.g - c.g) * k, c.b + (tint.b - c.b) * k, c.a};
}

float Hash01(uint32_t x) {
  x ^= x >> 16;
  x *= 0x7feb352dU;
  x ^= x >> 15;
  x *= 0x846ca68bU;
  x ^= x >> 16;
  // The low 24 bits fit a float exactly, so the largest value, 0xFFFFFF over 0x1000000, stays
  // below 1.
  return float(x & 0xFFFFFF) / float(0x1000000);
}

}  // namespace ld::sdl
