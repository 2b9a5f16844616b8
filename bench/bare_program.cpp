// A bare SDL program's first frame and a CPU-bound loop, each run as its own process by the
// start-up and the balance-scaling benchmarks.
#include "bench/bare_program.h"

#include <SDL.h>

#include <cstdint>
#include <cstdio>
#include <cstring>

namespace ldbench {

namespace {
void SDLCALL Silence(void*, Uint8* stream, int len) { std::memset(stream, 0, std::size_t(len)); }
}  // namespace

int BareProgramFirstFrame() {
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_AUDIO) != 0) {
    std::fprintf(stderr, "bare: %s\n", SDL_GetError());
    return 1;
  }
  SDL_Window* w = SDL_CreateWindow("bare", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 1280, 720,
                                   SDL_WINDOW_ALLOW_HIGHDPI);
  SDL_Renderer* r = w ? SDL_CreateRenderer(w, -1, SDL_RENDERER_ACCELERATED) : nullptr;
  SDL_AudioSpec want{}, got{};
  want.freq = 44100;
  want.format = AUDIO_S16SYS;
  want.channels = 2;
  want.samples = 1024;
  want.callback = Silence;
  SDL_AudioDeviceID dev = r ? SDL_OpenAudioDevice(nullptr, 0, &want, &got, 0) : 0;
  if (!dev) {
    std::fprintf(stderr, "bare: %s\n", SDL_GetError());
    SDL_Quit();
    return 1;
  }
  SDL_PauseAudioDevice(dev, 0);
  SDL_SetRenderDrawColor(r, 5, 5, 15, 255);
  SDL_RenderClear(r);
  SDL_RenderPresent(r);
  Uint32 pixel = 0;
  SDL_Rect one{0, 0, 1, 1};
  SDL_RenderReadPixels(r, &one, SDL_PIXELFORMAT_ARGB8888, &pixel, 4);
  SDL_CloseAudioDevice(dev);
  SDL_DestroyRenderer(r);
  SDL_DestroyWindow(w);
  SDL_Quit();
  return 0;
}

int CpuLoop() {
  // A chain of dependent multiplications: no memory traffic, nothing the compiler can fold.
  uint64_t x = 0x9E3779B97F4A7C15ull;
  for (long i = 0; i < 250'000'000; ++i) x = x * 6364136223846793005ull + 1442695040888963407ull;
  std::printf("%llu\n", static_cast<unsigned long long>(x & 1));
  return 0;
}

}  // namespace ldbench
