// Icons are painted on a software renderer into memory: the same shapes as the running game,
// without a window, so a build machine with no display can draw them.
#include <SDL.h>

#include <cstring>
#include <memory>

#include "platform/icon.h"
#include "platform/render.h"
#include "platform/sdl/canvas.h"
#include "platform/sdl/looks.h"
#include "platform/sdl/scene_painter.h"
#include "platform/sdl/text_cache.h"
#include "platform/window.h"

namespace ld {

bool DrawIcon(const IconLook& look, int pixels, std::vector<uint8_t>& rgba, std::string& error) {
  if (pixels < 16 || pixels > 4096) {
    error = "icon: size must be 16 to 4096 pixels";
    return false;
  }
  std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> surface(
      SDL_CreateRGBSurfaceWithFormat(0, pixels, pixels, 32, SDL_PIXELFORMAT_RGBA32), SDL_FreeSurface);
  std::unique_ptr<SDL_Renderer, void (*)(SDL_Renderer*)> renderer(
      surface ? SDL_CreateSoftwareRenderer(surface.get()) : nullptr, SDL_DestroyRenderer);
  if (!renderer) {
    error = std::string("icon: ") + SDL_GetError();
    return false;
  }
  {
    sdl::Canvas cv(renderer.get());
    sdl::TextCache text(renderer.get(), "");  // an icon has no labels
    sdl::ScenePainter painter(cv, text);
    const float px = float(pixels);
    const Color bg = look.background.withAlpha(1);
    // Opaque to the corners: launchers cut their own shape out of it.
    cv.rectGradient(0, 0, px, px, sdl::Lighten(bg, 0.02f), sdl::Lighten(bg, 0.08f));
    cv.additive();
    cv.glow({px * 0.5f, px * 0.5f}, px * 0.62f, Color{0.25f, 0.3f, 0.7f, 0.35f});
    SpriteRenderer sprite;
    sprite.shape = look.shape;
    sprite.color = look.color;
    sprite.size = {1, 1};
    painter.drawLook(sprite, {px * 0.5f, px * 0.5f}, look.size * px);
    cv.flush();
  }
  SDL_RenderPresent(renderer.get());
  rgba.resize(size_t(pixels) * size_t(pixels) * 4);
  if (SDL_MUSTLOCK(surface.get())) SDL_LockSurface(surface.get());
  for (int y = 0; y < pixels; ++y)
    std::memcpy(&rgba[size_t(y) * size_t(pixels) * 4],
                static_cast<const uint8_t*>(surface->pixels) + size_t(y) * size_t(surface->pitch),
                size_t(pixels) * 4);
  if (SDL_MUSTLOCK(surface.get())) SDL_UnlockSurface(surface.get());
  return true;
}

bool DrawIconPng(const IconLook& look, int pixels, const std::string& path, std::string& error) {
  std::vector<uint8_t> rgba;
  return DrawIcon(look, pixels, rgba, error) &&
         SaveScreenshotPng(path, rgba.data(), pixels, pixels, pixels * 4, error);
}

}  // namespace ld
