// Icons are painted on a software renderer into memory: the same shapes as the running game,
// without a window, so a build machine with no display can draw them.
#include <SDL.h>

#include <cstring>
#include <memory>

#include "platform/icon.h"
#include "platform/sdl/canvas.h"
#include "platform/sdl/look_registry.h"
#include "platform/sdl/looks.h"
#include "platform/window.h"

namespace ld {

bool DrawIcon(const IconLook& look, int pixels, std::vector<uint8_t>& rgba, std::string& error) {
  if (pixels < 16 || pixels > 4096) {
    error = "icon: size must be 16 to 4096 pixels";
    return false;
  }
  const sdl::LookPainter paint = sdl::FindLook(look.shape);
  if (!paint) {
    error = "icon: no look is registered as \"" + look.shape + "\"";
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
    const float px = float(pixels);
    const Color bg = look.background.withAlpha(1);
    // Opaque to the corners: launchers cut their own shape out of it.
    cv.rectGradient(0, 0, px, px, sdl::Lighten(bg, 0.02f), sdl::Lighten(bg, 0.08f));
    cv.additive();
    cv.glow({px * 0.5f, px * 0.5f}, px * 0.62f, Color{0.25f, 0.3f, 0.7f, 0.35f});
    const float half = look.size * px * 0.5f;
    const sdl::LookFrame frame{{px * 0.5f, px * 0.5f}, 1, 0, half, half};
    // At animation time 0 the star's two flares stand level and upright.
    paint(sdl::Look{cv, look.shape, frame, look.color, half, 1, 0, 0, 0, frame.centre, half / look.size});
    cv.normal();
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
