// Material colours and small colour helpers.
#include "platform/sdl/looks.h"

#include <cctype>

namespace ld::sdl {
namespace {

bool ContainsNoCase(std::string_view hay, std::string_view needle) {
  if (needle.size() > hay.size()) return false;
  for (size_t i = 0; i + needle.size() <= hay.size(); ++i) {
    size_t k = 0;
    while (k < needle.size() &&
           std::tolower(static_cast<unsigned char>(hay[i + k])) == needle[k])
      ++k;
    if (k == needle.size()) return true;
  }
  return false;
}

}  // namespace

Color MaterialTint(std::string_view m) {
  static const struct { const char* key; Color c; } kTints[] = {
      {"red", {1.0f, 0.3f, 0.28f, 1}},    {"blue", {0.3f, 0.55f, 1.0f, 1}},
      {"yellow", {1.0f, 0.88f, 0.25f, 1}}, {"cyan", {0.25f, 0.95f, 1.0f, 1}},
      {"purple", {0.75f, 0.4f, 1.0f, 1}},  {"orange", {1.0f, 0.58f, 0.18f, 1}},
  };
  for (const auto& t : kTints)
    if (ContainsNoCase(m, t.key)) return t.c;
  return {1, 1, 1, 0};
}

Color ApplyMaterial(Color c, Color tint) {
  if (tint.a <= 0) return c;
  constexpr float k = 0.75f;
  return {c.r + (tint.r - c.r) * k, c.g + (tint.g - c.g) * k, c.b + (tint.b - c.b) * k, c.a};
}

float Hash01(uint32_t x) {
  x ^= x >> 16;
  x *= 0x7feb352dU;
  x ^= x >> 15;
  x *= 0x846ca68bU;
  x ^= x >> 16;
  return float(x & 0xFFFFFF) / float(0x1000000);
}

}  // namespace ld::sdl
