// Bench-only window helpers over SDL, so that bench/ never includes it.
#include <SDL.h>

#include <chrono>
#include <vector>

#include "platform/bench_support.h"

namespace ld {

// Measures how long a plain SDL window takes from video start-up to its first frame being read
// back, and separately reads back the pixels of the newest open window. Both size their buffer
// from the renderer's output, four bytes a pixel, because a high-DPI window can have more pixels
// than the size it was asked for. A failed set-up returns -1 with the reason in `error`.
double BareWindowFirstFrameSeconds(int width, int height, std::string& error) {
  using Clock = std::chrono::steady_clock;
  const auto t0 = Clock::now();
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = std::string("no display: ") + SDL_GetError();
    return -1;
  }
  SDL_Window* w = SDL_CreateWindow("bare", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, width, height,
                                   SDL_WINDOW_ALLOW_HIGHDPI);
  SDL_Renderer* r = w ? SDL_CreateRenderer(w, -1, SDL_RENDERER_ACCELERATED) : nullptr;
  if (!r) {
    // The message is fetched before the clean-up calls, which could replace SDL's last error.
    error = std::string("no window: ") + SDL_GetError();
    if (w) SDL_DestroyWindow(w);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return -1;
  }
  SDL_SetRenderDrawColor(r, 5, 5, 15, 255);
  SDL_RenderClear(r);
  SDL_RenderPresent(r);
  int pw = 0, ph = 0;
  SDL_GetRendererOutputSize(r, &pw, &ph);
  std::vector<unsigned char> pixels(static_cast<size_t>(pw) * static_cast<size_t>(ph) * 4);
  // Pixels can only come back once they are drawn, so the measured time includes the rendering
  // itself.
  SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_RGBA32, pixels.data(), pw * 4);
  const double seconds = std::chrono::duration<double>(Clock::now() - t0).count();
  SDL_DestroyRenderer(r);
  SDL_DestroyWindow(w);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  return seconds;
}

bool ReadBackNewestWindow() {
  // SDL numbers windows upwards from 1 and has no list of them; the newest is the highest id.
  for (Uint32 id = 4096; id > 0; --id) {
    SDL_Window* w = SDL_GetWindowFromID(id);
    if (!w) continue;
    SDL_Renderer* r = SDL_GetRenderer(w);
    // The search ends at the newest window, even when it has no renderer; older windows are not
    // tried.
    if (!r) return false;
    int pw = 0, ph = 0;
    SDL_GetRendererOutputSize(r, &pw, &ph);
    std::vector<unsigned char> pixels(static_cast<size_t>(pw) * static_cast<size_t>(ph) * 4);
    return SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_RGBA32, pixels.data(), pw * 4) == 0;
  }
  return false;
}

}  // namespace ld
