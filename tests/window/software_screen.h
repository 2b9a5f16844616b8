#pragma once
// The window's painter and input router on SDL's software renderer, drawing into memory: a
// harness's scene seen and touched as in the window, with no display.
#include <gtest/gtest.h>

#include <SDL.h>

#include <initializer_list>
#include <memory>
#include <string>

#include "harness.h"
#include "platform/sdl/canvas.h"
#include "platform/sdl/input_router.h"
#include "platform/sdl/scene_painter.h"
#include "platform/sdl/text_cache.h"

namespace ld::test {

/// A screen in memory over a harness's runtime: 1920 x 1080 unless told, laid out as the window
/// lays out one of that size whose units are its pixels.
class SoftwareScreen {
 public:
  /// A screen for `h`; ok() says whether SDL gave it a renderer.
  explicit SoftwareScreen(Harness& h, int width = 1920, int height = 1080, sdl::Insets insets = {}) : h_(h) {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (surface_) renderer_ = SDL_CreateSoftwareRenderer(surface_);
    if (!renderer_) return;
    canvas_ = std::make_unique<sdl::Canvas>(renderer_);
    text_ = std::make_unique<sdl::TextCache>(renderer_, std::string(LD_BUILD_DIR) + "/data/DejaVuSans.ttf");
    painter_ = std::make_unique<sdl::ScenePainter>(*canvas_, *text_);
    router_ = std::make_unique<sdl::InputRouter>(*painter_);
    layout_ = sdl::ScreenLayout::Fit(float(width), float(height), float(width), float(height), insets);
    sdl::FitRenderer(renderer_, layout_);
    painter_->setScreen(layout_);
  }
  ~SoftwareScreen() {
    router_.reset();
    painter_.reset();
    text_.reset();
    canvas_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
  }
  /// Whether the screen can draw.
  bool ok() const { return router_ != nullptr; }
  /// The logical screen it is laid out as.
  const sdl::ScreenLayout& layout() const { return layout_; }
  /// The pixels drawn into.
  SDL_Surface& surface() const { return *surface_; }
  /// The canvas the painter draws through (what it sent: stats()).
  sdl::Canvas& canvas() const { return *canvas_; }
  /// The painter (what it drew last: hitItems()).
  sdl::ScenePainter& painter() const { return *painter_; }
  /// The input router, fed by frame().
  sdl::InputRouter& router() const { return *router_; }

  /// One frame as the window runs it: events, the game's frame, then drawing.
  void frame(std::initializer_list<SDL_Event> events = {}) {
    router_->beginFrame(h_.rt());
    for (const auto& e : events) router_->handle(e, h_.rt());
    router_->endFrame(h_.rt());
    h_.frames(1);
    painter_->animate(h_.rt(), 1.0f / 60);
    draw();
  }
  /// Draws the scene again as it is, counting what the canvas sends.
  void draw() {
    canvas_->beginFrame(layout_.width, layout_.height);
    painter_->draw(h_.rt());
  }
  /// A left click at an offset from the screen's middle in UI units (y up), in one frame.
  void clickAt(float dx, float dy) {
    SDL_Event down{}, up{};
    down.type = SDL_MOUSEBUTTONDOWN;
    up.type = SDL_MOUSEBUTTONUP;
    for (SDL_Event* e : {&down, &up}) {
      e->button.button = SDL_BUTTON_LEFT;
      e->button.x = int(960 + dx);
      e->button.y = int(540 - dy);
    }
    frame({down, up});
  }

 private:
  Harness& h_;
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::unique_ptr<sdl::Canvas> canvas_;
  std::unique_ptr<sdl::TextCache> text_;
  std::unique_ptr<sdl::ScenePainter> painter_;
  std::unique_ptr<sdl::InputRouter> router_;
  sdl::ScreenLayout layout_;
};

}  // namespace ld::test
