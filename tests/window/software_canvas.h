#pragma once
// A fixture with a canvas drawing into a small square surface through SDL's software renderer, for
// tests that read back the pixels or the fill a canvas counts.
#include <gtest/gtest.h>

#include <SDL.h>

#include <memory>

#include "platform/sdl/canvas.h"

namespace ld::test {

class SoftwareCanvas : public ::testing::Test {
 protected:
  static constexpr int kSize = 256;
  void SetUp() override {
    surface = SDL_CreateRGBSurfaceWithFormat(0, kSize, kSize, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(surface, nullptr);
    renderer = SDL_CreateSoftwareRenderer(surface);
    ASSERT_NE(renderer, nullptr);
    canvas = std::make_unique<ld::sdl::Canvas>(renderer);
  }
  void TearDown() override {
    canvas.reset();
    if (renderer) SDL_DestroyRenderer(renderer);
    if (surface) SDL_FreeSurface(surface);
    renderer = nullptr;
    surface = nullptr;
  }
  SDL_Surface* surface = nullptr;
  SDL_Renderer* renderer = nullptr;
  std::unique_ptr<ld::sdl::Canvas> canvas;
};

}  // namespace ld::test
