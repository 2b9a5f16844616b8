#pragma once
// App icons drawn by the game's own painter at build time, so the game ships no art files.
#include <cstdint>
#include <string>
#include <vector>

#include "math.h"

namespace ld {

/// What an icon shows: one built-in sprite look on a dark backdrop.
struct IconLook {
  std::string shape = "glow";                ///< a registered look (see sdl::RegisterLook)
  Color color{1, 1, 1, 1};                   ///< the sprite's colour
  Color background{0.02f, 0.02f, 0.06f, 1};  ///< the backdrop's colour
  float size = 0.2f;                         ///< the sprite's size as a share of the icon's width
};

/// Draws `look` into `rgba` (pixels x pixels, 8-bit RGBA rows, top first), with no window or
/// display; false with a one-line `error` on failure. Call once the looks are registered.
bool DrawIcon(const IconLook& look, int pixels, std::vector<uint8_t>& rgba, std::string& error);

/// Draws `look` into a square PNG of `pixels` px at `path`, with no window or display; false
/// with a one-line `error` on failure. Call once the looks are registered.
bool DrawIconPng(const IconLook& look, int pixels, const std::string& path, std::string& error);

}  // namespace ld
