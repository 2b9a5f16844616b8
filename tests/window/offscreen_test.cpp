// The painter and the input router on SDL's software renderer drawing into memory: no display
// is needed. Pointers reach the widgets they land on, each finger keeps what it first touched,
// keys reach their buttons, and the star is drawn where the camera looks.
#include <gtest/gtest.h>

#include <SDL.h>

#include "harness.h"
#include "platform/object.h"
#include "platform/render.h"
#include "platform/runtime.h"
#include "platform/scene.h"
#include "platform/sdl/canvas.h"
#include "platform/sdl/input_router.h"
#include "platform/sdl/scene_painter.h"
#include "platform/sdl/text_cache.h"
#include "platform/ui.h"

namespace {

using ld::Vec2;

/// Counts what its handlers are asked to do.
class Panel : public ld::Behaviour {
  LD_COMPONENT(Panel)
 public:
  int clicks = 0, presses = 0, releases = 0, pauses = 0, toggles = 0;
  void describe(ld::FieldList& f) override {
    f.handler<&Panel::onClick>("onClick");
    f.handler<&Panel::onPress>("onPress");
    f.handler<&Panel::onRelease>("onRelease");
    f.handler<&Panel::onPause>("onPause");
    f.handler<&Panel::onToggle>("onToggle");
  }
  void onClick() { ++clicks; }
  void onPress() { ++presses; }
  void onRelease() { ++releases; }
  void onPause() { ++pauses; }
  void onToggle(bool) { ++toggles; }
};

ld::GameObject& Widget(ld::Scene& s, const char* name, ld::GameObject* parent, Vec2 anchor, Vec2 size,
                       Vec2 pivot = {0.5f, 0.5f}) {
  auto& o = s.createObject(name, parent);
  auto& r = o.addComponent<ld::UIRect>();
  r.anchor = anchor;
  r.size = size;
  r.pivot = pivot;
  return o;
}

// The play screen in small: a star under the camera, a joystick on the left, the power button
// on the right, a pause button, a switch, a glow bar, and a dialog backdrop kept hidden.
void BuildScreen(ld::Scene& s) {
  s.createObject("Board").addComponent<Panel>();
  auto& cam = s.createObject("Camera");
  cam.transform().setPosition({3, 2, -10});
  cam.addComponent<ld::Camera>().size = 5;
  auto& star = s.createObject("Star");
  star.transform().setPosition({3, 2, 0});
  auto& sr = star.addComponent<ld::SpriteRenderer>();
  sr.shape = "glow";
  sr.size = {0.8f, 0.8f};

  auto& hud = Widget(s, "HUD", nullptr, {0.5f, 0.5f}, {1920, 1080});
  auto& stick = Widget(s, "Stick", &hud, {0.15f, 0.25f}, {400, 400});
  stick.addComponent<ld::Joystick>().kind = "floating";
  Widget(s, "Knob", &stick, {0.5f, 0.5f}, {90, 90}).addComponent<ld::Image>().shape = "joyknob";
  auto& power = Widget(s, "Power", &hud, {0.85f, 0.25f}, {200, 200});
  power.addComponent<ld::Image>().shape = "circle";
  auto& pb = power.addComponent<ld::Button>();
  pb.key = "space";
  pb.onPress = "Board:onPress";
  pb.onRelease = "Board:onRelease";
  pb.onClick = "Board:onClick";
  auto& pause = Widget(s, "Pause", &hud, {0.95f, 0.9f}, {100, 100});
  auto& pz = pause.addComponent<ld::Button>();
  pz.key = "p";
  pz.onClick = "Board:onPause";
  auto& sw = Widget(s, "Switch", &hud, {0.5f, 0.5f}, {140, 70});
  sw.addComponent<ld::Toggle>().onValueChanged = "Board:onToggle";
  auto& bar = Widget(s, "Bar", &hud, {0.5f, 0.9f}, {600, 40}, {0, 0.5f});
  bar.addComponent<ld::Image>().shape = "rect";
  bar.transform().setLocalScale({0.5f, 1, 1});
  auto& shade = Widget(s, "Shade", &hud, {0.5f, 0.5f}, {1920, 1080});
  shade.addComponent<ld::Image>().color = {0, 0, 0, 0.6f};
  shade.setActive(false);
}

class Offscreen : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(h.loadFixture(BuildScreen));
    surface = SDL_CreateRGBSurfaceWithFormat(0, 1920, 1080, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(surface, nullptr);
    renderer = SDL_CreateSoftwareRenderer(surface);
    ASSERT_NE(renderer, nullptr);
    canvas = std::make_unique<ld::sdl::Canvas>(renderer);
    text = std::make_unique<ld::sdl::TextCache>(renderer, std::string(LD_BUILD_DIR) + "/data/DejaVuSans.ttf");
    painter = std::make_unique<ld::sdl::ScenePainter>(*canvas, *text);
    router = std::make_unique<ld::sdl::InputRouter>(*painter);
    board = h.get<Panel>("Board");
    frame();
  }
  void TearDown() override {
    router.reset();
    painter.reset();
    text.reset();
    canvas.reset();
    if (renderer) SDL_DestroyRenderer(renderer);
    if (surface) SDL_FreeSurface(surface);
  }

  // One frame as the window runs it: events, the game's frame, then drawing.
  void frame(std::initializer_list<SDL_Event> events = {}) {
    router->beginFrame(h.rt());
    for (const auto& e : events) router->handle(e, h.rt());
    router->endFrame(h.rt());
    h.frames(1);
    painter->animate(h.rt(), 1.0f / 60);
    painter->draw(h.rt());
  }

  // Pointer events in logical screen pixels (y down, as SDL reports them).
  static SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x / 1920;
    e.tfinger.y = y / 1080;
    return e;
  }
  static SDL_Event Mouse(Uint32 type, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
      e.motion.which = which;
      e.motion.x = x;
      e.motion.y = y;
    } else {
      e.button.which = which;
      e.button.button = SDL_BUTTON_LEFT;
      e.button.x = x;
      e.button.y = y;
    }
    return e;
  }
  static SDL_Event Key(Uint32 type, SDL_Keycode k) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = k;
    return e;
  }
  SDL_Color Pixel(int x, int y) const {
    const auto* p = static_cast<const Uint8*>(surface->pixels) + y * surface->pitch + x * 4;
    return {p[0], p[1], p[2], p[3]};
  }

  Harness h;
  SDL_Surface* surface = nullptr;
  SDL_Renderer* renderer = nullptr;
  std::unique_ptr<ld::sdl::Canvas> canvas;
  std::unique_ptr<ld::sdl::TextCache> text;
  std::unique_ptr<ld::sdl::ScenePainter> painter;
  std::unique_ptr<ld::sdl::InputRouter> router;
  Panel* board = nullptr;
};

// Screen positions of the widgets (y down): stick centre (288, 810), power (1632, 810).
constexpr float kStickX = 288, kStickY = 810, kPowerX = 1632, kPowerY = 810;

TEST_F(Offscreen, OneFingerSteersWhileAnotherHoldsThePowerButton) {
  auto* js = h.get<ld::Joystick>("HUD/Stick");
  frame({Finger(SDL_FINGERDOWN, 1, kStickX - 50, kStickY)});
  EXPECT_TRUE(js->dragging());
  // The floating stick starts where the finger landed.
  EXPECT_FLOAT_EQ(js->floatingCentre.x, kStickX - 50);
  frame({Finger(SDL_FINGERDOWN, 2, kPowerX, kPowerY),
         Finger(SDL_FINGERMOTION, 1, kStickX + 70, kStickY - 120)});
  EXPECT_EQ(board->presses, 1);
  EXPECT_GT(js->horizontal(), 0.5f);
  EXPECT_GT(js->vertical(), 0.5f);  // up the screen is up for the stick
  // The steering finger crossing the power button does not press it: it keeps its stick.
  frame({Finger(SDL_FINGERMOTION, 1, kPowerX, kPowerY)});
  EXPECT_EQ(board->presses, 1);
  EXPECT_TRUE(js->dragging());
  frame({Finger(SDL_FINGERUP, 1, kPowerX, kPowerY)});
  EXPECT_FALSE(js->dragging());
  EXPECT_EQ(board->releases, 0) << "lifting the steering finger must not release the button";
  frame({Finger(SDL_FINGERUP, 2, kPowerX, kPowerY)});
  EXPECT_EQ(board->releases, 1);
  EXPECT_EQ(board->clicks, 1);
}

TEST_F(Offscreen, ButtonsClickOnlyWhenReleasedOverThemAndTouchMiceAreIgnored) {
  frame({Mouse(SDL_MOUSEBUTTONDOWN, int(kPowerX), int(kPowerY))});
  EXPECT_EQ(board->presses, 1);
  frame({Mouse(SDL_MOUSEMOTION, 900, 200), Mouse(SDL_MOUSEBUTTONUP, 900, 200)});
  EXPECT_EQ(board->releases, 1);
  EXPECT_EQ(board->clicks, 0) << "dragged off before letting go";
  // The mouse events SDL makes up for a touch would count the same tap twice.
  frame({Mouse(SDL_MOUSEBUTTONDOWN, int(kPowerX), int(kPowerY), SDL_TOUCH_MOUSEID),
         Mouse(SDL_MOUSEBUTTONUP, int(kPowerX), int(kPowerY), SDL_TOUCH_MOUSEID)});
  EXPECT_EQ(board->presses, 1);
  // A tap on the switch flips it once; a tap that slides off does not.
  auto* sw = h.get<ld::Toggle>("HUD/Switch");
  frame({Finger(SDL_FINGERDOWN, 3, 960, 540), Finger(SDL_FINGERUP, 3, 962, 541)});
  EXPECT_FALSE(sw->isOn());
  frame({Finger(SDL_FINGERDOWN, 3, 960, 540), Finger(SDL_FINGERUP, 3, 300, 100)});
  EXPECT_FALSE(sw->isOn());
  EXPECT_EQ(board->toggles, 1);
}

TEST_F(Offscreen, AnOpaqueBackdropStopsPointersReachingWhatIsUnderIt) {
  h.object("HUD/Shade")->setActive(true);
  frame();
  frame({Finger(SDL_FINGERDOWN, 1, kPowerX, kPowerY), Finger(SDL_FINGERUP, 1, kPowerX, kPowerY)});
  EXPECT_EQ(board->presses, 0);
  EXPECT_EQ(board->clicks, 0);
}

TEST_F(Offscreen, KeysReachTheirButtonsAndTheRuntime) {
  frame({Key(SDL_KEYDOWN, SDLK_SPACE)});
  EXPECT_EQ(board->presses, 1);
  frame({Key(SDL_KEYDOWN, SDLK_SPACE)});  // held: no second press
  EXPECT_EQ(board->presses, 1);
  frame({Key(SDL_KEYUP, SDLK_SPACE)});
  EXPECT_EQ(board->releases, 1);
  EXPECT_EQ(board->clicks, 0) << "the power key holds, it does not tap";
  frame({Key(SDL_KEYDOWN, SDLK_p)});
  EXPECT_EQ(board->pauses, 1);
  // Escape is down for one frame only.
  router->beginFrame(h.rt());
  router->handle(Key(SDL_KEYDOWN, SDLK_ESCAPE), h.rt());
  router->endFrame(h.rt());
  EXPECT_TRUE(h.rt().input().backDown);
  router->beginFrame(h.rt());
  EXPECT_FALSE(h.rt().input().backDown);
  router->endFrame(h.rt());
  // Two keys steer diagonally at full length, not longer.
  frame({Key(SDL_KEYDOWN, SDLK_d), Key(SDL_KEYDOWN, SDLK_UP)});
  EXPECT_NEAR(h.rt().input().stick.length(), 1.0f, 1e-5f);
  EXPECT_GT(h.rt().input().stick.x, 0.5f);
  frame({Key(SDL_KEYUP, SDLK_d), Key(SDL_KEYUP, SDLK_UP)});
  EXPECT_EQ(h.rt().input().stick, (Vec2{0, 0}));
  // Steering set by someone else (a script) is left alone while no key changes.
  h.rt().input().stick = {0.3f, 0};
  frame();
  EXPECT_FLOAT_EQ(h.rt().input().stick.x, 0.3f);
}

TEST_F(Offscreen, FocusLossLetsGoOfEverythingHeld) {
  frame({Finger(SDL_FINGERDOWN, 1, kStickX, kStickY), Finger(SDL_FINGERDOWN, 2, kPowerX, kPowerY)});
  router->releaseAll();
  EXPECT_FALSE(h.get<ld::Joystick>("HUD/Stick")->dragging());
  EXPECT_EQ(board->releases, 1);
  EXPECT_EQ(board->clicks, 0);
  frame({Finger(SDL_FINGERUP, 2, kPowerX, kPowerY)});  // the late "up" finds nothing held
  EXPECT_EQ(board->releases, 1);
}

TEST_F(Offscreen, TheStarIsDrawnWhereTheCameraLooksAndTheBarShrinksFromItsPivot) {
  SDL_Color mid = Pixel(960, 540);
  EXPECT_GT(mid.r + mid.g + mid.b, 450) << "the star is not lit at the middle";
  SDL_Color off = Pixel(960 + 200, 540 + 150);
  EXPECT_LT(off.r + off.g + off.b, 200) << "space should be dark away from the star";
  // The bar starts at the screen's middle and, at half scale, covers 300 of its 600 pixels.
  int barY = 1080 - 972;
  EXPECT_GT(Pixel(960 + 150, barY).r, 200);
  EXPECT_LT(Pixel(960 + 450, barY).r, 120);
}

}  // namespace
