// The browser host: the stored files are read from IndexedDB first, then the page's animation
// frames drive the loop, one iteration each. The page reaches the game through the ld_* calls
// (web/README-interface.md); they only queue input or read state between frames.
#include <SDL.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/host.h"
#include "platform/presenter.h"
#include "platform/runtime.h"
#include "platform/web/web_host.h"

extern "C" void ld_web_keep_runtime();  // platform/web/library.js

namespace ld::host {

namespace {

struct FrameStats {
  std::vector<double> between, inside;  // ms: from the previous frame's start, and spent in it
  double lastStart = -1;
  void reset() {
    between.clear();
    inside.clear();
    lastStart = -1;
  }
};

struct Host {
  Loop loop;
  std::function<std::string(const std::string&)> script;
  FrameStats stats;
  bool ready = false, ended = false;
  float insets[4] = {0, 0, 0, 0};
  bool insetsChanged = false;
};

Host& H() {
  static Host host;
  return host;
}

SDL_Window* GameWindow() {
  for (Uint32 id = 1; id < 8; ++id)
    if (SDL_Window* w = SDL_GetWindowFromID(id)) return w;
  return nullptr;
}

void PushWindowEvent(Uint8 which) {
  SDL_Window* w = GameWindow();
  if (!w) return;
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = which;
  e.window.windowID = SDL_GetWindowID(w);
  SDL_PushEvent(&e);
}

// The window follows the canvas's size on the page (rotation, resizes, full screen); SDL makes
// the drawing buffer that size in device pixels (capped in platform/web/library.js).
void FollowCanvasSize() {
  SDL_Window* w = GameWindow();
  if (!w) return;
  double cssW = 0, cssH = 0;
  if (emscripten_get_element_css_size("#canvas", &cssW, &cssH) != EMSCRIPTEN_RESULT_SUCCESS) return;
  int want = int(cssW + 0.5), wantH = int(cssH + 0.5), have = 0, haveH = 0;
  SDL_GetWindowSize(w, &have, &haveH);
  if (want > 0 && wantH > 0 && (want != have || wantH != haveH)) SDL_SetWindowSize(w, want, wantH);
}

void ApplyInsets() {
  Host& h = H();
  if (!h.insetsChanged || !Runtime::hasCurrent() || !Runtime::current().presenter()) return;
  h.insetsChanged = false;
  Runtime::current().presenter()->setSafeAreaInsets(h.insets[0], h.insets[1], h.insets[2], h.insets[3]);
}

void End() {
  Host& h = H();
  if (h.ended) return;
  h.ended = true;
  emscripten_cancel_main_loop();
  h.loop.quit();
  EM_ASM({ Module.ldWeb.ended(1); });
}

void Frame() {
  Host& h = H();
  if (h.ended) return;
  const double start = emscripten_get_now();
  if (h.stats.lastStart >= 0) h.stats.between.push_back(start - h.stats.lastStart);
  h.stats.lastStart = start;
  FollowCanvasSize();
  ApplyInsets();
  if (!h.loop.event()) {
    End();
    return;
  }
  h.loop.iterate();
  h.stats.inside.push_back(emscripten_get_now() - start);
  if (!h.ready) {
    h.ready = true;
    EM_ASM({ Module.ldWeb.firstFrame(); });
  }
}

double Percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  std::size_t i = std::min(v.size() - 1, static_cast<std::size_t>(p * double(v.size() - 1) + 0.5));
  return v[i];
}

}  // namespace

int Run(Loop loop) {
  ld_web_keep_runtime();
  H().loop = std::move(loop);
  EM_ASM(
      {
        Module.ldWeb.wakeAudio();
        if (Module.canvas) Module.ldWeb.watchContext(Module.canvas);
        Module.ldWeb.mountStore(UTF8ToString($0));
      },
      web::kDataMount);
  return 0;
}

bool PacesFrames() { return true; }

bool HasScreen() { return true; }

void SetScriptHandler(std::function<std::string(const std::string&)> handler) {
  H().script = std::move(handler);
}

}  // namespace ld::host

using ld::host::H;

/// Starts the game once the stored files are in place (called by the storage mount).
extern "C" EMSCRIPTEN_KEEPALIVE void ld_web_start() {
  auto& h = H();
  if (!h.loop.init()) {
    std::fprintf(stderr, "the game could not start\n");
    h.ended = true;
    h.loop.quit();
    EM_ASM({ Module.ldWeb.ended(0); });
    return;
  }
  // The window had focus from the start: a later loss is then a real one.
  ld::host::PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
  emscripten_set_main_loop(ld::host::Frame, 0, 0);
}

/// The drawing context is gone: no frame runs until the page starts again.
extern "C" EMSCRIPTEN_KEEPALIVE void ld_web_context_lost() { emscripten_pause_main_loop(); }

/// 1 once the first frame has been drawn.
extern "C" EMSCRIPTEN_KEEPALIVE int ld_ready() { return H().ready ? 1 : 0; }

/// The back key, as the page's back gesture gives it.
extern "C" EMSCRIPTEN_KEEPALIVE void ld_back() {
  if (!H().ready) return;
  for (Uint32 type : {Uint32(SDL_KEYDOWN), Uint32(SDL_KEYUP)}) {
    SDL_Event e{};
    e.type = type;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = SDLK_AC_BACK;
    e.key.keysym.scancode = SDL_SCANCODE_AC_BACK;
    if (SDL_Window* w = ld::host::GameWindow()) e.key.windowID = SDL_GetWindowID(w);
    SDL_PushEvent(&e);
  }
}

/// The page became hidden (0) or visible (1).
extern "C" EMSCRIPTEN_KEEPALIVE void ld_visibility(int visible) {
  if (!H().ready) return;
  ld::host::PushWindowEvent(visible ? SDL_WINDOWEVENT_FOCUS_GAINED : SDL_WINDOWEVENT_FOCUS_LOST);
  // Hidden pages get no animation frames: the loss is taken at once, not at the next frame.
  if (!visible) {
    auto& h = H();
    if (!h.ended && h.loop.event()) h.loop.iterate();
  }
}

/// The safe-area insets of the screen edges in CSS pixels.
extern "C" EMSCRIPTEN_KEEPALIVE void ld_set_safe_area(float left, float top, float right, float bottom) {
  auto& h = H();
  float v[4] = {left, top, right, bottom};
  for (int i = 0; i < 4; ++i) h.insets[i] = v[i] > 0 && v[i] < 10000 ? v[i] : 0;
  h.insetsChanged = true;
}

/// Runs scenario-script lines against the running game; the printed JSON lines come back.
extern "C" EMSCRIPTEN_KEEPALIVE const char* ld_script(const char* text) {
  static std::string out;
  auto& h = H();
  if (!h.script || !h.ready) out = "{\"error\":\"the game has not started\"}\n";
  else out = h.script(text ? text : "");
  return out.c_str();
}

/// Frame times since the last reset as one JSON object.
extern "C" EMSCRIPTEN_KEEPALIVE const char* ld_frame_stats() {
  static std::string out;
  auto& s = H().stats;
  char buf[256];
  std::snprintf(
      buf, sizeof buf,
      "{\"frames\":%zu,\"median_ms\":%.3f,\"p99_ms\":%.3f,\"work_median_ms\":%.3f,\"work_p99_ms\":%.3f}",
      s.inside.size(), ld::host::Percentile(s.between, 0.5), ld::host::Percentile(s.between, 0.99),
      ld::host::Percentile(s.inside, 0.5), ld::host::Percentile(s.inside, 0.99));
  out = buf;
  return out.c_str();
}

/// Starts a new measuring window for ld_frame_stats.
extern "C" EMSCRIPTEN_KEEPALIVE void ld_frame_stats_reset() { H().stats.reset(); }
