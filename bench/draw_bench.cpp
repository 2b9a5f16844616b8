// Drawing cost of the real window (run under Xvfb): a frame of the busy play scene, in a 16:9 and
// a 20:9 window, next to a bare clear-and-present frame in the same run, and their ratio.
//
//   xvfb-run -a build/lumendrift_bench
//   xvfb-run -a build/lumendrift_bench --gallery shapes.png   (a still of every look, then exit)
//   xvfb-run -a build/lumendrift_bench --crowded-still crowd.png   (the steady crowded frame)
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "app/session.h"
#include "bench/bare_program.h"
#include "platform/object.h"
#include "platform/render.h"
#include "platform/runtime.h"
#include "platform/scene.h"
#include "platform/ui.h"
#include "platform/window.h"

namespace {

using Clock = std::chrono::steady_clock;
double g_bareSeconds = 0;  // per frame, measured by the first benchmark

struct WindowSession {
  std::unique_ptr<ld::Presenter> presenter;
  ld::Session session;
  std::string error;

  bool open(int w = 1280, int h = 720) {
    ld::WindowOptions wo;
    wo.width = w;
    wo.height = h;
    wo.fontPath = std::string(LD_BUILD_DIR) + "/data/DejaVuSans.ttf";
    presenter = ld::CreateWindowPresenter(wo, error);
    if (!presenter) return false;
    session.setScenesDir(std::string(LD_SOURCE_DIR) + "/scenes");
    session.onRuntimeCreated = [this](ld::Runtime& rt) { rt.setPresenter(presenter.get()); };
    return true;
  }
};

// Every pooled sprite is brought into view so the frame holds as much as play ever shows.
void FillView(ld::Runtime& rt) {
  int k = 0;
  for (ld::GameObject* o : rt.scene().objects()) {
    if (o->activeSelf() || o->parent() || !o->getComponentInChildren<ld::SpriteRenderer>()) continue;
    float x = float(k % 12) * 1.6f - 9, y = float((k / 12) % 7) * 1.5f - 4.5f;
    o->transform().setPosition({x, y, 0});
    o->setActive(true);
    ++k;
  }
}

void BM_BareClearAndPresent(benchmark::State& state) {
  SDL_InitSubSystem(SDL_INIT_VIDEO);
  SDL_Window* w = SDL_CreateWindow("bare", 0, 0, 1280, 720, SDL_WINDOW_ALLOW_HIGHDPI);
  SDL_Renderer* r = w ? SDL_CreateRenderer(w, -1, SDL_RENDERER_ACCELERATED) : nullptr;
  if (!r) {
    state.SkipWithError("no display (run under xvfb-run)");
    return;
  }
  SDL_RenderSetLogicalSize(r, 1920, 1080);
  auto t0 = Clock::now();
  for (auto _ : state) {
    SDL_SetRenderDrawColor(r, 5, 5, 15, 255);
    SDL_RenderClear(r);
    SDL_RenderPresent(r);
  }
  g_bareSeconds = std::chrono::duration<double>(Clock::now() - t0).count() / double(state.iterations());
  SDL_DestroyRenderer(r);
  SDL_DestroyWindow(w);
}
BENCHMARK(BM_BareClearAndPresent)->Unit(benchmark::kMillisecond);

// The window's size comes as the arguments: 16:9, and 20:9 (a phone's shape, more space drawn).
void BM_DrawBusyPlayFrame(benchmark::State& state) {
  WindowSession ws;
  if (!ws.open(int(state.range(0)), int(state.range(1)))) {
    state.SkipWithError(ws.error.c_str());
    return;
  }
  if (!ws.session.start(1, ws.error)) {
    state.SkipWithError(ws.error.c_str());
    return;
  }
  ws.session.frames(30);  // pools fill on the first frames
  ld::Runtime& rt = ws.session.rt();
  FillView(rt);
  ws.session.frames(10);
  int sprites = 0;
  for (ld::GameObject* o : rt.scene().objects())
    if (o->activeInHierarchy() && o->getComponent<ld::SpriteRenderer>()) ++sprites;
  auto t0 = Clock::now();
  for (auto _ : state) {
    ws.presenter->animate(rt, 1.0f / 60);
    ws.presenter->draw(rt);
  }
  double per = std::chrono::duration<double>(Clock::now() - t0).count() / double(state.iterations());
  state.counters["sprites"] = sprites;
  state.counters["blended_screens"] = ws.presenter->lastDrawStats().blendedScreens;
  if (g_bareSeconds > 0) state.counters["ratio_to_bare"] = per / g_bareSeconds;
}
BENCHMARK(BM_DrawBusyPlayFrame)->Args({1280, 720})->Args({1280, 576})->Unit(benchmark::kMillisecond);

// Seconds of one bare clear-and-present at `w` x `h`, the median of `frames`.
double BareFrameSeconds(int w, int h, int frames) {
  SDL_InitSubSystem(SDL_INIT_VIDEO);
  SDL_Window* win = SDL_CreateWindow("bare", 0, 0, w, h, SDL_WINDOW_ALLOW_HIGHDPI);
  SDL_Renderer* r = win ? SDL_CreateRenderer(win, -1, SDL_RENDERER_ACCELERATED) : nullptr;
  if (!r) return -1;
  std::vector<double> t;
  for (int i = 0; i < frames; ++i) {
    const auto t0 = Clock::now();
    SDL_SetRenderDrawColor(r, 5, 5, 15, 255);
    SDL_RenderClear(r);
    SDL_RenderPresent(r);
    t.push_back(std::chrono::duration<double>(Clock::now() - t0).count());
  }
  SDL_DestroyRenderer(r);
  SDL_DestroyWindow(win);
  std::sort(t.begin(), t.end());
  return t[t.size() / 2];
}

// A crowded frame at 1920 x 1080, the same in every iteration: every pooled sprite in view and
// a burst of every effect in mid-flight, drawn with no time passing between the frames; next to
// it, the very same renderer calls replayed bare (the least that frame can cost), the blended
// fill in screens and the vertices sent.
// Opens the crowded frame's window and scene; the bursts it set off, or -1 with `ws.error` set.
int OpenCrowdedFrame(WindowSession& ws) {
  if (!ws.open(1920, 1080) || !ws.session.start(1, ws.error)) return -1;
  ws.session.frames(30);  // pools fill on the first frames
  ld::Runtime& rt = ws.session.rt();
  FillView(rt);
  int k = 0;
  for (ld::GameObject* t : rt.scene().templates())
    if (!t->parent() && t->getComponentInChildren<ld::ParticleSystem>())
      for (int i = 0; i < 3; ++i, ++k) {
        const int row = k / 8;  // eight to a row
        rt.scene().instantiate(t, {float(k % 8) * 2.2f - 8, float(row) * 2 - 3, 0}, 0);
      }
  ws.session.frames(6);  // the bursts are out and still flying
  ws.presenter->animate(ws.session.rt(), 0);
  return k;
}

// The crowded frame as a PNG, to see what the benchmark draws.
int CrowdedStill(const char* path) {
  WindowSession ws;
  if (OpenCrowdedFrame(ws) < 0 || !ws.presenter->screenshot(path)) {
    std::fprintf(stderr, "crowded still: %s\n", ws.error.empty() ? path : ws.error.c_str());
    return 1;
  }
  return 0;
}

void BM_DrawSteadyCrowdedFrame(benchmark::State& state) {
  WindowSession ws;
  const int k = OpenCrowdedFrame(ws);
  if (k < 0) {
    state.SkipWithError(ws.error.c_str());
    return;
  }
  ld::Runtime& rt = ws.session.rt();
  ws.presenter->recordNextFrame();
  ws.presenter->draw(rt);
  const ld::DrawStats drawn = ws.presenter->lastDrawStats();
  // Each game frame is followed by a bare replay of its own renderer calls, so both see the same
  // machine load.
  std::vector<double> times, bare;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    ws.presenter->animate(rt, 0);
    ws.presenter->draw(rt);
    const auto t1 = Clock::now();
    ws.presenter->replayBareFrame();
    const auto t2 = Clock::now();
    const double s = std::chrono::duration<double>(t1 - t0).count();
    times.push_back(s);
    bare.push_back(std::chrono::duration<double>(t2 - t1).count());
    state.SetIterationTime(s);
  }
  // A slow frame the game made itself is slow beside its own replay; one the machine made is slow
  // in both.
  std::vector<double> overOwnReplay(times.size());
  for (size_t i = 0; i < times.size(); ++i) overOwnReplay[i] = times[i] / bare[i];
  auto quantile = [](std::vector<double>& v, size_t per100) {
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, v.size() * per100 / 100)];
  };
  const double median = quantile(times, 50), p99 = quantile(times, 99), bareMedian = quantile(bare, 50),
               bareP99 = quantile(bare, 99);
  state.counters["median_ms"] = median * 1e3;
  state.counters["p99_ms"] = p99 * 1e3;
  state.counters["bare_replay_ms"] = bareMedian * 1e3;
  // The bare replay's own slow frames: where the game's p99 is near it, its slow frames are the
  // machine's.
  state.counters["bare_replay_p99_ms"] = bareP99 * 1e3;
  state.counters["p99_of_frame_over_its_replay"] = quantile(overOwnReplay, 99);
  state.counters["median_over_bare_replay"] = median / bareMedian;
  state.counters["blended_screens"] = drawn.blendedScreens;
  const char* layers[] = {"fill_backdrop", "fill_world", "fill_particles",
                          "fill_effects",  "fill_ui",    "fill_overlay"};
  static_assert(std::size(layers) == size_t(ld::FillLayer::kCount));
  for (int i = 0; i < int(ld::FillLayer::kCount); ++i) state.counters[layers[i]] = drawn.layerScreens[i];
  state.counters["fill_glows"] = drawn.glowScreens;
  state.counters["fill_textures"] = drawn.textureScreens;
  state.counters["vertices"] = double(drawn.vertices);
  state.counters["draw_calls"] = double(drawn.drawCalls);
  state.counters["bursts"] = k;
  const double bareClear = BareFrameSeconds(1920, 1080, 100);
  if (bareClear > 0) state.counters["median_over_bare_clear"] = median / bareClear;
}
BENCHMARK(BM_DrawSteadyCrowdedFrame)->Iterations(300)->UseManualTime()->Unit(benchmark::kMillisecond);

// --- the gallery: one of every look, for checking them by eye --------------------------------

ld::GameObject& Obj(ld::Scene& s, const char* name, ld::Vec3 pos, ld::GameObject* parent = nullptr) {
  ld::GameObject& o = s.createObject(name, parent);
  o.transform().setLocalPosition(pos);
  return o;
}

ld::SpriteRenderer& Sprite(ld::GameObject& o, const char* shape, ld::Color c, float size) {
  auto& sr = o.addComponent<ld::SpriteRenderer>();
  sr.shape = shape;
  sr.color = c;
  sr.size = {size, size};
  return sr;
}

ld::GameObject& Ui(ld::Scene& s, const char* name, ld::GameObject* parent, ld::Vec2 anchor, ld::Vec2 offset,
                   ld::Vec2 size, ld::Vec2 pivot = {0.5f, 0.5f}) {
  ld::GameObject& o = s.createObject(name, parent);
  auto& r = o.addComponent<ld::UIRect>();
  r.anchor = anchor;
  r.offset = offset;
  r.size = size;
  r.pivot = pivot;
  return o;
}

void BuildGallery(ld::Scene& s) {
  Obj(s, "Camera", {0, 0, -10}).addComponent<ld::Camera>().size = 5;
  const char* shapes[] = {"glow",    "rock",  "core", "circle", "ring",   "square",
                          "diamond", "spark", "bomb", "marker", "pickup", "line"};
  const ld::Color tints[] = {{1, 0.95f, 0.8f, 1}, {0.9f, 0.35f, 0.3f, 1}, {0.3f, 0.6f, 1, 1},
                             {1, 0.85f, 0.3f, 1}, {0.3f, 1, 1, 1},        {0.7f, 0.4f, 1, 1},
                             {1, 0.6f, 0.2f, 1},  {1, 0.4f, 0.4f, 1},     {0.3f, 1, 0.9f, 1},
                             {1, 1, 1, 1},        {1, 0.6f, 0.2f, 1},     {0.5f, 0.8f, 1, 1}};
  for (int i = 0; i < 12; ++i) {
    auto& o = Obj(s, shapes[i], {float(i % 6) * 2.6f - 6.5f, i < 6 ? 1.6f : -1.4f, 0});
    float size = i == 7 ? 0.3f : i == 0 ? 0.8f : 1.0f;
    auto& sr = Sprite(o, shapes[i], tints[i], size);
    if (i == 11) sr.size = {1.6f, 0.08f};
    o.transform().setLocalRotation(i == 7 ? -30.0f : 0.0f);
  }
  // A star in a power's material, dimmed by the glow meter, with a trail behind it.
  auto& dim = Obj(s, "DimStar", {6.5f, -3.6f, 0});
  auto& dsr = Sprite(dim, "glow", {1, 0.95f, 0.8f, 1}, 0.8f);
  dsr.material = "redMaterial";
  dsr.materialColor = {1, 1, 1, 0.5f};
  auto& tr = dim.addComponent<ld::TrailRenderer>();
  tr.startColor = {1, 0.6f, 0.4f, 0.6f};
  auto& burst = Obj(s, "Burst", {-4, -3.6f, 0});
  auto& ps = burst.addComponent<ld::ParticleSystem>();
  ps.startColor = {1, 0.6f, 0.3f, 1};
  ps.count = 40;
  burst.setActive(false);  // bursts just before the still is taken

  auto& canvas = Ui(s, "Canvas", nullptr, {0.5f, 0.5f}, {}, {1920, 1080});
  auto& back = Ui(s, "BarBack", &canvas, {0.5f, 1}, {0, -60}, {612, 46});
  back.addComponent<ld::Image>().color = {1, 1, 1, 0.12f};
  auto& bar = Ui(s, "Bar", &canvas, {0.5f, 1}, {-300, -60}, {600, 36}, {0, 0.5f});
  bar.addComponent<ld::Image>().shape = "bar";
  bar.transform().setLocalScale({0.7f, 1, 1});
  const char* icons[] = {"pause", "power",    "music", "sound", "share", "star",
                         "chat",  "settings", "close", "play",  "home",  "restart"};
  for (int i = 0; i < 12; ++i) {
    auto& b = Ui(s, icons[i], &canvas, {0, 0}, {90.0f + float(i) * 110, 300}, {90, 90});
    auto& bg = Ui(s, "bg", &b, {0.5f, 0.5f}, {}, {96, 96});
    auto& bgi = bg.addComponent<ld::Image>();
    bgi.shape = "round";
    bgi.color = {0.15f, 0.18f, 0.3f, 0.9f};
    auto& icon = Ui(s, "icon", &b, {0.5f, 0.5f}, {}, {80, 80});
    icon.addComponent<ld::Image>().shape = std::string("icon:") + icons[i];
  }
  auto& label = Ui(s, "Label", &canvas, {0.5f, 0.5f}, {0, 420}, {900, 80});
  auto& text = label.addComponent<ld::Text>();
  text.text = "Lumen Drift  423";
  text.fontSize = 64;
  auto& toggle = Ui(s, "Toggle", &canvas, {1, 0}, {-200, 300}, {140, 70});
  toggle.addComponent<ld::Toggle>();
  auto& off = Ui(s, "ToggleOff", &canvas, {1, 0}, {-200, 200}, {140, 70});
  off.addComponent<ld::Toggle>().setIsOn(false);
  auto& js = Ui(s, "Joystick", &canvas, {0, 0}, {1500, 130}, {220, 220});
  auto& j = js.addComponent<ld::Joystick>();
  j.kind = "fixed";
  auto& jb = Ui(s, "Back", &js, {0.5f, 0.5f}, {}, {220, 220});
  jb.addComponent<ld::Image>().shape = "joyback";
  auto& jk = Ui(s, "Knob", &js, {0.5f, 0.5f}, {}, {90, 90});
  jk.addComponent<ld::Image>().shape = "joyknob";
  auto& btn = Ui(s, "Button", &canvas, {0.5f, 0}, {0, 130}, {340, 100});
  auto& bi = btn.addComponent<ld::Image>();
  bi.color = {0.2f, 0.55f, 0.9f, 1};
  btn.addComponent<ld::Button>();
  auto& bt = Ui(s, "Text", &btn, {0.5f, 0.5f}, {}, {340, 100});
  bt.addComponent<ld::Text>().text = "Play";
}

int Gallery(const char* path) {
  WindowSession ws;
  if (!ws.open()) {
    std::fprintf(stderr, "%s\n", ws.error.c_str());
    return 1;
  }
  if (!ws.session.startFixture(BuildGallery, 1, ws.error)) {
    std::fprintf(stderr, "%s\n", ws.error.c_str());
    return 1;
  }
  ld::Runtime& rt = ws.session.rt();
  // The trail needs a path to show: the dimmed star circles for a moment.
  ld::GameObject* dim = rt.scene().find("DimStar");
  for (int i = 0; i < 40; ++i) {
    float a = float(i) * 0.08f;
    if (dim) dim->transform().setPosition({6.5f - std::cos(a) * 1.2f + 1.2f, -3.6f + std::sin(a) * 0.6f, 0});
    ws.session.frames(1);
  }
  if (ld::GameObject* b = rt.scene().find("Burst")) b->setActive(true);
  ws.session.frames(12);
  if (!ws.presenter->screenshot(path)) {
    std::fprintf(stderr, "cannot save %s\n", path);
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i + 1 < argc; ++i)
    if (std::strcmp(argv[i], "--gallery") == 0) return Gallery(argv[i + 1]);
  for (int i = 1; i + 1 < argc; ++i)
    if (std::strcmp(argv[i], "--crowded-still") == 0) return CrowdedStill(argv[i + 1]);
  for (int i = 1; i < argc; ++i)
    if (std::strcmp(argv[i], "--bare-first-frame") == 0) return ldbench::BareProgramFirstFrame();
  for (int i = 1; i < argc; ++i)
    if (std::strcmp(argv[i], "--cpu-loop") == 0) return ldbench::CpuLoop();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
