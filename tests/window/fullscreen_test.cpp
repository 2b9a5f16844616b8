// Full screen in a real window: F11 and Alt+Enter fill the display and a second press gives the
// window back its size and place, with or without a window manager. Needs a display (the window
// smoke run starts one under Xvfb); skipped without.
#include <gtest/gtest.h>

#include <SDL.h>

#include <memory>
#include <string>

#include "harness.h"
#include "platform/presenter.h"
#include "platform/window.h"

namespace {

// SDL numbers windows from 1 upward, so probing the first fifteen ids finds the presenter's window
// without asking the presenter for it. Null means no window holds an id in that range.
SDL_Window* TheWindow() {
  for (Uint32 id = 1; id < 16; ++id)
    if (SDL_Window* w = SDL_GetWindowFromID(id)) return w;
  return nullptr;
}

SDL_Event KeyDown(SDL_Keycode key, Uint16 mod = KMOD_NONE) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = key;
  e.key.keysym.mod = mod;
  return e;
}

struct Rect {
  int x, y, w, h;
};

Rect Placement(SDL_Window* w) {
  Rect r{};
  SDL_GetWindowPosition(w, &r.x, &r.y);
  SDL_GetWindowSize(w, &r.w, &r.h);
  return r;
}

TEST(Fullscreen, FillsTheDisplayAndTheSecondPressRestoresTheWindow) {
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) GTEST_SKIP() << "no display";
  Harness h;
  ASSERT_TRUE(h.loadScene("menu"));
  ld::WindowOptions opts;
  opts.fontPath = std::string(LD_BUILD_DIR) + "/data/DejaVuSans.ttf";
  std::string error;
  std::unique_ptr<ld::Presenter> win = ld::CreateWindowPresenter(opts, error);
  if (!win) GTEST_SKIP() << error;
  SDL_Window* w = TheWindow();
  ASSERT_NE(w, nullptr);
  // Pushed keys take effect only when pollEvents runs, and a display server applies moves and
  // resizes later still. Twenty rounds with 10 ms pauses give both about 200 ms before anything is
  // measured.
  auto settle = [&] {
    for (int i = 0; i < 20; ++i) {
      win->pollEvents(h.rt());
      SDL_Delay(10);
    }
  };
  settle();
  SDL_SetWindowPosition(w, 70, 50);
  settle();
  // Measured after the move has settled, so the later comparison uses the place the window really
  // got, which a window manager may shift from 70, 50.
  const Rect before = Placement(w);
  SDL_Rect screen{};
  ASSERT_EQ(SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(w), &screen), 0);

  // KMOD_NONE is zero, so the modifier alone selects the key and the trace label. The second pass
  // starts from the window the first one restored.
  for (Uint16 mod : {Uint16(KMOD_NONE), Uint16(KMOD_LALT)}) {
    SCOPED_TRACE(mod ? "Alt+Enter" : "F11");
    const SDL_Keycode key = mod ? SDLK_RETURN : SDLK_F11;
    SDL_Event e = KeyDown(key, mod);
    SDL_PushEvent(&e);
    settle();
    const Rect full = Placement(w);
    EXPECT_TRUE(SDL_GetWindowFlags(w) & SDL_WINDOW_FULLSCREEN);
    EXPECT_EQ(full.x, screen.x);
    EXPECT_EQ(full.y, screen.y);
    EXPECT_EQ(full.w, screen.w);
    EXPECT_EQ(full.h, screen.h);
    int ow = 0, oh = 0;
    // The renderer's output is checked apart from the window's size, since a full-screen window
    // could still be drawn at the old resolution.
    SDL_GetRendererOutputSize(SDL_GetRenderer(w), &ow, &oh);
    EXPECT_EQ(ow, screen.w) << "the picture fills the screen";
    EXPECT_EQ(oh, screen.h);

    e = KeyDown(key, mod);
    // SDL copies the event into its queue, so e can be refilled and pushed again.
    SDL_PushEvent(&e);
    settle();
    const Rect back = Placement(w);
    EXPECT_FALSE(SDL_GetWindowFlags(w) & SDL_WINDOW_FULLSCREEN);
    EXPECT_EQ(back.w, before.w);
    EXPECT_EQ(back.h, before.h);
    EXPECT_EQ(back.x, before.x);
    EXPECT_EQ(back.y, before.y);
  }
}

}  // namespace
