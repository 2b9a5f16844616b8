// The desktop window: an SDL window and renderer that draw the active scene and feed it input.
#include <SDL.h>

#include <vector>

#include "platform/audio.h"
#include "platform/runtime.h"
#include "platform/sdl/canvas.h"
#include "platform/sdl/draw_record.h"
#include "platform/sdl/input_router.h"
#include "platform/sdl/overlay_painter.h"
#include "platform/sdl/scene_painter.h"
#include "platform/sdl/text_cache.h"
#include "platform/sdl/ui_layout.h"
#include "platform/window.h"

namespace ld {
namespace {

std::string DefaultFontPath() {
  std::string dir;
  if (char* base = SDL_GetBasePath()) {
    dir = base;
    SDL_free(base);
  }
  return dir + "data/DejaVuSans.ttf";
}

class WindowPresenter : public Presenter {
 public:
  WindowPresenter(const WindowOptions& opts, SDL_Window* w, SDL_Renderer* r)
      : opts_(opts),
        win_(w),
        ren_(r),
        parts_(std::make_unique<Parts>(r, opts.fontPath.empty() ? DefaultFontPath() : opts.fontPath)),
        canvas_(parts_->canvas),
        text_(parts_->text),
        painter_(parts_->painter),
        overlay_(parts_->overlay),
        input_(parts_->input),
        insets_{opts.safeArea[0], opts.safeArea[1], opts.safeArea[2], opts.safeArea[3]} {
    // A window opened full screen comes back at its asked-for size, in the middle.
    if (opts.fullscreen)
      windowed_ = {int(SDL_WINDOWPOS_CENTERED), int(SDL_WINDOWPOS_CENTERED),
                   opts.width > 0 ? opts.width : 1280, opts.height > 0 ? opts.height : 720};
    fitScreen();
  }

  ~WindowPresenter() override {
    parts_.reset();  // textures go before their renderer
    if (ren_) SDL_DestroyRenderer(ren_);
    if (win_) SDL_DestroyWindow(win_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER);
    // The last SDL user out also shuts down what SDL started on its own (its system bus link).
    if ((SDL_WasInit(SDL_INIT_EVERYTHING) & ~Uint32(SDL_INIT_EVENTS)) == 0) SDL_Quit();
  }

  void pollEvents(Runtime& rt) override {
    if (!text_.ok() && !fontWarned_) {
      rt.warn(text_.error());
      fontWarned_ = true;
    }
    // Pointers are read against the screen as it is now, resized or not.
    fitScreen();
    input_.beginFrame(rt);
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      switch (e.type) {
        case SDL_QUIT:
          close_ = true;
          break;
        case SDL_APP_WILLENTERBACKGROUND:
          focusLost(rt);
          break;
        case SDL_APP_DIDENTERFOREGROUND:
          focusGained(rt);
          break;
        case SDL_RENDER_TARGETS_RESET:
        case SDL_RENDER_DEVICE_RESET:
          painter_.invalidateCaches();
          break;
        case SDL_WINDOWEVENT:
          if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) focusLost(rt);
          else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) focusGained(rt);
          break;
        case SDL_KEYDOWN: {
          auto key = e.key.keysym.sym;
          bool alt = (e.key.keysym.mod & KMOD_ALT) != 0;
          if (!e.key.repeat && (key == SDLK_F11 || (alt && (key == SDLK_RETURN || key == SDLK_KP_ENTER)))) {
            toggleFullscreen();
            break;
          }
          input_.handle(e, rt);
          break;
        }
        default:
          input_.handle(e, rt);
          break;
      }
    }
    input_.endFrame(rt);
  }

  void animate(Runtime& rt, float dt) override {
    painter_.animate(rt, dt);
    overlay_.animate(rt, dt);
  }

  void draw(Runtime& rt) override {
    last_ = &rt;
    fitScreen();
    drawFrame(rt);
    ++drawn_;
    if (!opts_.screenshotPath.empty() && drawn_ == opts_.screenshotFrame) {
      screenshotFailed_ = !readAndSave(opts_.screenshotPath, rt);
      if (screenshotFailed_) rt.warn(lastError_);
      else rt.log("screenshot saved: " + opts_.screenshotPath);
    }
    SDL_RenderPresent(ren_);
  }

  bool screenshot(const std::string& path) override {
    if (!last_) return false;
    // The back buffer is undefined after presenting: draw the last frame again to read it.
    drawFrame(*last_);
    return readAndSave(path, *last_);
  }

  bool screenshotFailed() const override { return screenshotFailed_; }

  DrawStats lastDrawStats() const override {
    const sdl::CanvasStats& s = canvas_.stats();
    DrawStats d{s.vertices, s.drawCalls, s.blendedScreens()};
    for (int i = 0; i < int(FillLayer::kCount); ++i) d.layerScreens[i] = s.layerPixels[i] / s.screenPixels;
    d.glowScreens = s.glowPixels / s.screenPixels;
    d.textureScreens = s.texturePixels / s.screenPixels;
    return d;
  }

  void recordNextFrame() override { recordNext_ = true; }

  bool replayBareFrame() override {
    if (record_.ops.empty()) return false;
    sdl::ReplayDrawRecord(ren_, record_);
    SDL_RenderPresent(ren_);
    return true;
  }

  bool closeRequested() const override { return close_; }

  void setSafeAreaInsets(float left, float top, float right, float bottom) override {
    insets_ = {left, top, right, bottom};
    fitScreen();
  }

 private:
  // The logical screen takes the window's shape; painters and pointers all use it.
  void fitScreen() {
    int pw = 0, ph = 0, uw = 0, uh = 0;
    SDL_GetRendererOutputSize(ren_, &pw, &ph);
    SDL_GetWindowSize(win_, &uw, &uh);
    sdl::ScreenLayout layout = sdl::ScreenLayout::Fit(float(pw), float(ph), float(uw), float(uh), insets_);
    sdl::FitRenderer(ren_, layout);
    painter_.setScreen(layout);
    overlay_.setScreen(layout);
  }

  // The scene, then what the ad network and the system show over it.
  void drawFrame(Runtime& rt) {
    canvas_.beginFrame(painter_.screen().width, painter_.screen().height);
    if (recordNext_) {
      record_.clear();
      canvas_.record(&record_);
    }
    painter_.draw(rt);
    canvas_.layer(FillLayer::kOverlay);
    overlay_.draw(rt);
    canvas_.flush();
    canvas_.record(nullptr);
    recordNext_ = false;
  }

  void focusLost(Runtime& rt) {
    // Only a real loss counts: some window systems report a loss before the first gain.
    if (!hasFocus_) return;
    hasFocus_ = false;
    input_.releaseAll();
    rt.onFocusLost();
    rt.audio().setAllPaused(true);
  }

  void focusGained(Runtime& rt) {
    hasFocus_ = true;
    // The game stays paused for the player to resume; only the sound carries on.
    rt.audio().setAllPaused(false);
  }

  void toggleFullscreen() {
    bool full = (SDL_GetWindowFlags(win_) & SDL_WINDOW_FULLSCREEN) != 0;
    if (!full) {
      // Without a window manager nobody remembers the window's place: we do.
      SDL_GetWindowPosition(win_, &windowed_.x, &windowed_.y);
      SDL_GetWindowSize(win_, &windowed_.w, &windowed_.h);
      SDL_SetWindowFullscreen(win_, SDL_WINDOW_FULLSCREEN_DESKTOP);
      return;
    }
    SDL_SetWindowFullscreen(win_, 0);
    if (windowed_.w > 0 && windowed_.h > 0) {
      SDL_SetWindowSize(win_, windowed_.w, windowed_.h);
      SDL_SetWindowPosition(win_, windowed_.x, windowed_.y);
    }
  }

  bool readAndSave(const std::string& path, Runtime&) {
    canvas_.flush();
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(ren_, &w, &h);
    pixels_.resize(size_t(w) * size_t(h) * 4);
    bool ok = w > 0 && h > 0 &&
              SDL_RenderReadPixels(ren_, nullptr, SDL_PIXELFORMAT_RGBA32, pixels_.data(), w * 4) == 0;
    if (!ok) {
      lastError_ = std::string("screenshot: cannot read the frame: ") + SDL_GetError();
      return false;
    }
    for (size_t i = 3; i < pixels_.size(); i += 4) pixels_[i] = 255;
    return SaveScreenshotPng(path, pixels_.data(), w, h, w * 4, lastError_);
  }

  struct Parts {
    Parts(SDL_Renderer* r, const std::string& font)
        : canvas(r), text(r, font), painter(canvas, text), overlay(canvas, text), input(painter, &overlay) {}
    sdl::Canvas canvas;
    sdl::TextCache text;
    sdl::ScenePainter painter;
    sdl::OverlayPainter overlay;
    sdl::InputRouter input;
  };

  WindowOptions opts_;
  SDL_Window* win_;
  SDL_Renderer* ren_;
  std::unique_ptr<Parts> parts_;
  sdl::Canvas& canvas_;
  sdl::TextCache& text_;
  sdl::ScenePainter& painter_;
  sdl::OverlayPainter& overlay_;
  sdl::InputRouter& input_;
  sdl::Insets insets_;
  Runtime* last_ = nullptr;
  std::vector<unsigned char> pixels_;
  std::string lastError_;
  bool screenshotFailed_ = false;
  sdl::DrawRecord record_;  // a frame kept for replaying bare
  bool recordNext_ = false;
  SDL_Rect windowed_{0, 0, 0, 0};  // the window's place before full screen
  int drawn_ = 0;
  bool close_ = false;
  bool hasFocus_ = false;
  bool fontWarned_ = false;
};

}  // namespace

std::unique_ptr<Presenter> CreateWindowPresenter(const WindowOptions& opts, std::string& error) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = std::string("no display (") + SDL_GetError() + "); run with --headless";
    return nullptr;
  }
  // Without a reachable display SDL falls back on a driver that draws where nobody sees it; only
  // a driver asked for by name (tests, SDL_VIDEODRIVER) may be one of those.
  const char* driver = SDL_GetCurrentVideoDriver();
  const char* asked = SDL_getenv("SDL_VIDEODRIVER");
  const bool unseen = driver && (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0);
  if (unseen && !(asked && *asked)) {
    error =
        std::string("no display (none answers where DISPLAY or WAYLAND_DISPLAY points); run with --headless");
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);  // no controllers is fine
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
  SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (opts.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  int w = opts.width > 0 ? opts.width : 1280, h = opts.height > 0 ? opts.height : 720;
  SDL_Window* win =
      SDL_CreateWindow(opts.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
  if (!win) {
    error = std::string("cannot open a window (") + SDL_GetError() + "); run with --headless";
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER);
    return nullptr;
  }
  SDL_Renderer* ren = SDL_CreateRenderer(win, -1, SDL_RENDERER_ACCELERATED);
  if (!ren) ren = SDL_CreateRenderer(win, -1, SDL_RENDERER_SOFTWARE);
  if (!ren) {
    error = std::string("cannot draw in the window (") + SDL_GetError() + "); run with --headless";
    SDL_DestroyWindow(win);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER);
    return nullptr;
  }
  return std::make_unique<WindowPresenter>(opts, win, ren);
}

}  // namespace ld
