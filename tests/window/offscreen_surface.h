#pragma once
// A 1920x1080 picture in memory drawn by SDL's software renderer: the window's painter without a
// display, and the events a window would hand the input router.
#include <gtest/gtest.h>

#include <SDL.h>

#include <memory>
#include <string>

#include "platform/sdl/canvas.h"
#include "platform/sdl/scene_painter.h"
#include "platform/sdl/text_cache.h"

namespace ld::test {

/// The painter drawing into memory; check ok() after making one.
struct OffscreenSurface {
  OffscreenSurface() {
    surface = SDL_CreateRGBSurfaceWithFormat(0, 1920, 1080, 32, SDL_PIXELFORMAT_RGBA32);
    if (surface) renderer = SDL_CreateSoftwareRenderer(surface);
    if (!renderer) return;
    canvas = std::make_unique<sdl::Canvas>(renderer);
    text = std::make_unique<sdl::TextCache>(renderer, std::string(LD_BUILD_DIR) + "/data/DejaVuSans.ttf");
    painter = std::make_unique<sdl::ScenePainter>(*canvas, *text);
  }
  ~OffscreenSurface() {
    painter.reset();
    text.reset();
    canvas.reset();
    if (renderer) SDL_DestroyRenderer(renderer);
    if (surface) SDL_FreeSurface(surface);
  }
  OffscreenSurface(const OffscreenSurface&) = delete;
  OffscreenSurface& operator=(const OffscreenSurface&) = delete;

  /// Whether the picture and its painter were made.
  bool ok() const { return painter != nullptr; }
  /// The pixel at logical screen (x, y), y down.
  SDL_Color pixel(int x, int y) const {
    const auto* p = static_cast<const Uint8*>(surface->pixels) + y * surface->pitch + x * 4;
    return {p[0], p[1], p[2], p[3]};
  }

  /// A key going down or up.
  static SDL_Event Key(Uint32 type, SDL_Keycode k) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = k;
    return e;
  }

  SDL_Surface* surface = nullptr;
  SDL_Renderer* renderer = nullptr;
  std::unique_ptr<sdl::Canvas> canvas;
  std::unique_ptr<sdl::TextCache> text;
  std::unique_ptr<sdl::ScenePainter> painter;
};

}  // namespace ld::test
