// The play screen drawn into memory at the desktop's 16:9, a 20:9 phone and the phone viewport
// with a notch: the picture reaches every edge, the arena keeps its scale in the middle, the
// corner controls sit at the real corners less the notch, and fingers find them there.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <memory>
#include <ostream>
#include <string>

#include "harness.h"
#include "platform/object.h"
#include "platform/render.h"
#include "platform/runtime.h"
#include "platform/scene.h"
#include "platform/ui.h"
#include "software_screen.h"

namespace {

using ld::sdl::HitItem;
using ld::sdl::Insets;
using ld::sdl::ScreenLayout;
using ld::sdl::UiBox;

struct Shape {
  const char* what;
  int w, h;  // pixels, which here are also the window's units
  Insets insets;
};

void PrintTo(const Shape& s, std::ostream* os) { *os << s.what; }

const Shape kShapes[] = {
    {"16:9 desktop", 1920, 1080, {}},
    {"20:9 phone", 2400, 1080, {}},
    {"phone viewport, notch on the left", 915, 412, {40, 0, 0, 12}},
};

class WideScreen : public ::testing::TestWithParam<Shape> {
 protected:
  void SetUp() override {
    const Shape& s = GetParam();
    h.setting("firsttime", 0);
    ASSERT_TRUE(h.loadScene("play"));
    h.frames(30);
    sw = std::make_unique<ld::test::SoftwareScreen>(h, s.w, s.h, s.insets);
    ASSERT_TRUE(sw->ok());
    screen = sw->layout();
    surface = &sw->surface();
    draw();
  }

  // Draws the scene as it stands, without a game frame (which would hide what a test showed).
  void draw() {
    sw->painter().animate(h.rt(), 1.0f / 60);
    sw->painter().draw(h.rt());
  }

  // The widget's box as last drawn (UI space, logical pixels).
  UiBox boxOf(const char* path) {
    const ld::GameObject* o = h.object(path);
    for (const HitItem& hit : sw->painter().hitItems())
      if (hit.object == o) return hit.box;
    ADD_FAILURE() << path << " was not drawn";
    return {};
  }

  // The power button shows once a power is caught.
  void showPowerButton() {
    h.object("PowerUI/PowerButton")->setActive(true);
    draw();
  }

  // A column's mean brightness (0..765) over the middle half of the rows, in pixels.
  double columnBrightness(int x) const {
    double sum = 0;
    int n = 0;
    for (int y = surface->h / 4; y < surface->h * 3 / 4; ++y, ++n) {
      const auto* p = static_cast<const Uint8*>(surface->pixels) + y * surface->pitch + x * 4;
      sum += p[0] + p[1] + p[2];
    }
    return sum / n;
  }

  ld::test::Harness h;
  std::unique_ptr<ld::test::SoftwareScreen> sw;
  ScreenLayout screen;
  SDL_Surface* surface = nullptr;
};

TEST_P(WideScreen, TheBackdropReachesEverySideWithNoBars) {
  // SDL clears to black before the backdrop: a bar would stay black.
  for (int x : {0, 1, surface->w / 2, surface->w - 2, surface->w - 1}) {
    SCOPED_TRACE("column " + std::to_string(x));
    EXPECT_GT(columnBrightness(x), 10);
  }
  for (int y : {0, surface->h - 1}) {
    const auto* p = static_cast<const Uint8*>(surface->pixels) + y * surface->pitch + (surface->w / 3) * 4;
    EXPECT_GT(p[2], 4) << "row " << y << " is black";
  }
}

TEST_P(WideScreen, TheArenaKeepsItsScaleAndItsSidesShowWhereTheyFit) {
  // The view is the design screen's height whatever the width: a world unit is as many logical
  // pixels on every shape, so a wider screen shows more of the arena, never a stretched one.
  const float perUnit = 1080.0f / 2 / 5;  // the camera shows 5 units either side of the middle
  const float camX = h.object("MainCamera")->transform().position().x;
  const float toPixels = float(surface->w) / screen.width;
  int seen = 0;
  for (const char* side : {"Arena/BorderLeft", "Arena/BorderRight"}) {
    // The wall's lit line is its inner face, half the wall's width in from its middle.
    float middle = screen.width * 0.5f + (h.object(side)->transform().position().x - camX) * perUnit;
    float halfWidth = h.get<ld::SpriteRenderer>(side)->size.x * 0.5f * perUnit;
    float x = middle + (middle < screen.width * 0.5f ? halfWidth : -halfWidth);
    int px = int(x * toPixels);
    if (px < 2 || px > surface->w - 3) continue;  // off a narrower screen
    ++seen;
    int inward = px + int((x < screen.width * 0.5f ? 24 : -24) * toPixels);
    double line = std::max({columnBrightness(px - 1), columnBrightness(px), columnBrightness(px + 1)});
    SCOPED_TRACE(side);
    EXPECT_GT(line, columnBrightness(inward) + 20) << "the border is not where it should be";
  }
  if (screen.width >= 2390) {
    EXPECT_EQ(seen, 2) << "a 20:9 screen shows both sides of the arena";
  }
}

TEST_P(WideScreen, CornerControlsSitAtTheRealCornersLessTheNotch) {
  const UiBox safe = screen.safeArea();
  // Gaps from the safe area's edges, as the scene gives them for the 16:9 screen.
  showPowerButton();
  UiBox power = boxOf("PowerUI/PowerButton"), pause = boxOf("UI/PauseButton");
  EXPECT_NEAR(safe.x + safe.w - (power.x + power.w), 110, 0.5f);
  EXPECT_NEAR(power.y - safe.y, 110, 0.5f);
  EXPECT_NEAR(safe.x + safe.w - (pause.x + pause.w), 40, 0.5f);
  EXPECT_NEAR(safe.y + safe.h - (pause.y + pause.h), 40, 0.5f);
  const char* stick = h.object("PowerUI/FixedJoystick")->activeInHierarchy() ? "PowerUI/FixedJoystick"
                                                                             : "PowerUI/FloatingJoystick";
  UiBox js = boxOf(stick);
  EXPECT_GE(js.x, safe.x) << "the joystick's area reaches under the notch";
  EXPECT_LT(js.x - safe.x, 200) << "the joystick's area left the left edge";
  // Dialogs are centred.
  h.object("UI/PauseMenu")->setActive(true);
  draw();
  EXPECT_NEAR(boxOf("UI/PauseMenu/Resume").centre().x, safe.centre().x, 0.5f);
}

TEST_P(WideScreen, AFingerFindsThePowerButtonWhereItIsDrawn) {
  showPowerButton();
  UiBox power = boxOf("PowerUI/PowerButton");
  auto* button = h.get<ld::Button>("PowerUI/PowerButton");
  // SDL gives fingers as fractions of the window, y down.
  SDL_Event down{};
  down.type = SDL_FINGERDOWN;
  down.tfinger.fingerId = 1;
  down.tfinger.x = power.centre().x / screen.width;
  down.tfinger.y = 1 - power.centre().y / screen.height;
  auto& router = sw->router();
  router.beginFrame(h.rt());
  router.handle(down, h.rt());
  router.endFrame(h.rt());
  EXPECT_TRUE(button->held);
  SDL_Event up = down;
  up.type = SDL_FINGERUP;
  router.beginFrame(h.rt());
  router.handle(up, h.rt());
  router.endFrame(h.rt());
  EXPECT_FALSE(button->held);
}

INSTANTIATE_TEST_SUITE_P(Shapes, WideScreen, ::testing::ValuesIn(kShapes),
                         [](const ::testing::TestParamInfo<Shape>& i) {
                           std::string n = std::to_string(i.param.w) + "x" + std::to_string(i.param.h);
                           return i.param.insets.left > 0 ? n + "_notched" : n;
                         });

}  // namespace
