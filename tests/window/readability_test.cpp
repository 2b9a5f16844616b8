// The real scenes drawn by the software renderer into memory, checked for what a player must
// tell at a glance: the wall warns where the star nears it, the clock stays legible over a
// meteoroid of its own colour, the power button wears the armed power's colour, the menu's icons
// stand out from their background and show when they are pressed, a hit or a deflection is seen
// across the screen, and the desktop keys work the panels they belong to.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "harness.h"
#include "platform/object.h"
#include "platform/render.h"
#include "platform/runtime.h"
#include "platform/scene.h"
#include "platform/sdl/input_router.h"
#include "platform/ui.h"
#include "software_screen.h"

namespace {

// Relative luminance of an sRGB pixel, as contrast ratios are defined.
float Luminance(SDL_Color c) {
  auto lin = [](Uint8 v) {
    float s = float(v) / 255.0f;
    return s <= 0.03928f ? s / 12.92f : std::pow((s + 0.055f) / 1.055f, 2.4f);
  };
  return 0.2126f * lin(c.r) + 0.7152f * lin(c.g) + 0.0722f * lin(c.b);
}

float Contrast(float a, float b) { return (std::max(a, b) + 0.05f) / (std::min(a, b) + 0.05f); }

class Readability : public ::testing::Test {
 protected:
  void SetUp() override { fresh(); }
  // A new run of the game on a new screen: the harness starts one session only.
  void fresh(int firstTime = 0) {
    screen.reset();
    hp = std::make_unique<Harness>();
    h().setting("firsttime", firstTime);
    h().setting("firstPower", 0);
    h().setting("isSound", 0);
    h().setting("isMusic", 0);
    screen = std::make_unique<ld::test::SoftwareScreen>(h());
    ASSERT_TRUE(screen->ok());
  }
  Harness& h() { return *hp; }
  void frame(std::initializer_list<SDL_Event> events = {}) { screen->frame(events); }
  static SDL_Event Key(SDL_Keycode k) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = k;
    return e;
  }
  static SDL_Event PadButton(Uint8 b) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERBUTTONDOWN;
    e.cbutton.button = b;
    return e;
  }
  SDL_Color Pixel(int x, int y) const {
    const SDL_Surface& sf = screen->surface();
    const auto* p = static_cast<const Uint8*>(sf.pixels) + y * sf.pitch + x * 4;
    return {p[0], p[1], p[2], p[3]};
  }
  // The brightest luminance in a box of screen pixels.
  float Brightest(int x0, int y0, int x1, int y1) const {
    float best = 0;
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) best = std::max(best, Luminance(Pixel(x, y)));
    return best;
  }
  // The median luminance of a box: its background where a small figure lies on it.
  float Median(int x0, int y0, int x1, int y1) const {
    std::vector<float> v;
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) v.push_back(Luminance(Pixel(x, y)));
    std::nth_element(v.begin(), v.begin() + long(v.size() / 2), v.end());
    return v[v.size() / 2];
  }
  // The mean of each channel over a box of screen pixels.
  SDL_Color Mean(int x0, int y0, int x1, int y1) const {
    long r = 0, g = 0, b = 0, n = 0;
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x, ++n) {
        SDL_Color p = Pixel(x, y);
        r += p.r, g += p.g, b += p.b;
      }
    return {Uint8(r / n), Uint8(g / n), Uint8(b / n), 255};
  }
  // A play run a few frames in, with the star held where the test wants it.
  void startPlay() {
    ASSERT_TRUE(h().loadScene("play"));
    h().frames(5);
    ASSERT_TRUE(h().set("HUD/GlowBar", "Progress.Charge", "20"));
  }
  void placeStar(float x, float y) { h().object("Player")->transform().setPosition({x, y, 0}); }

  std::unique_ptr<Harness> hp;
  std::unique_ptr<ld::test::SoftwareScreen> screen;
};

TEST_F(Readability, TheWallIsBrightestWhereTheStarNearsIt) {
  startPlay();
  placeStar(9.2f, 0);
  for (int i = 0; i < 60; ++i) frame();  // the camera has caught up with the star
  // The right wall's inner face (x 10.5) on screen, at the camera's scale.
  ld::Vec3 cam = h().object("MainCamera")->transform().position();
  float ppu = 540.0f / h().get<ld::Camera>("MainCamera")->size;
  int guess = int(960 + (10.5f - cam.x) * ppu);
  ASSERT_LT(guess, 1880);
  float near = Brightest(guess - 12, 530, guess + 12, 550);
  float far = Brightest(guess - 12, 990, guess + 12, 1010);  // below the marker, clear of the HUD
  EXPECT_GT(near, far * 1.3f) << "near " << near << " far " << far;
  int reddest = 0;
  for (int x = guess - 12; x <= guess + 12; ++x) {
    SDL_Color p = Pixel(x, 540);
    reddest = std::max(reddest, int(p.r) - int(p.b));
  }
  EXPECT_GT(reddest, 60) << "the stretch of wall in reach is marked in the danger colour";
}

TEST_F(Readability, TheClockStaysLegibleOverAMeteoroidOfItsOwnColour) {
  startPlay();
  frame();
  auto* clock = h().get<ld::Text>("HUD/Clock");
  ASSERT_NE(clock, nullptr);
  // A meteoroid of the clock's colour right behind the digits.
  auto& decoy = h().scene().createObject("Decoy");
  auto& sr = decoy.addComponent<ld::SpriteRenderer>();
  sr.shape = "core";
  sr.color = clock->color;
  sr.size = {3, 3};
  sr.sortingOrder = 10;
  ld::Vec3 cam = h().object("MainCamera")->transform().position();
  decoy.transform().setPosition({cam.x, cam.y + 3.6f, 0});
  for (int i = 0; i < 40; ++i) frame();  // the clock's entrance has settled
  // The clock's footprint: what changes when its text is hidden, the picture otherwise still.
  std::vector<SDL_Color> with;
  for (int y = 90; y < 210; ++y)
    for (int x = 780; x < 1140; ++x) with.push_back(Pixel(x, y));
  clock->setEnabled(false);
  screen->painter().draw(h().rt());
  std::vector<float> footprint;
  size_t i = 0;
  for (int y = 90; y < 210; ++y)
    for (int x = 780; x < 1140; ++x, ++i) {
      SDL_Color a = with[i], b = Pixel(x, y);
      if (std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 60)
        footprint.push_back(Luminance(a));
    }
  clock->setEnabled(true);
  ASSERT_GT(footprint.size(), 500u) << "the clock was not found";
  std::sort(footprint.begin(), footprint.end());
  float dark = footprint[footprint.size() / 10], lit = footprint[footprint.size() * 9 / 10];
  EXPECT_GE(Contrast(lit, dark), 3.0f) << "digits " << lit << " against their edge " << dark;
}

TEST_F(Readability, ThePowerButtonWearsTheArmedPowersColour) {
  struct Case {
    const char* pickup;
    int r, g, b;  // which channels stand out
  } cases[] = {{"Pickups/OrangePowerUp", 1, 0, 0}, {"Pickups/BluePowerUp", 0, 0, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pickup);
    fresh();
    startPlay();
    placeStar(0, 0);
    h().object(c.pickup)->transform().setPosition({0, 0, 0});
    h().object(c.pickup)->setActive(true);
    for (int i = 0; i < 10; ++i) frame();
    ASSERT_TRUE(h().object("PowerUI/PowerButton")->activeInHierarchy());
    // On the button's disc, beside its icon.
    SDL_Color p = Pixel(1700 - 75, 860);
    if (c.r) {
      EXPECT_GT(int(p.r), int(p.b) + 80);
    }
    if (c.b) {
      EXPECT_GT(int(p.b), int(p.r) + 80);
    }
    EXPECT_NE(h().get<ld::Image>("PowerUI/PowerButton/Icon")->shape.find("icon:"), std::string::npos);
  }
}

TEST_F(Readability, AHitAndADeflectionAreSeenAcrossTheScreen) {
  struct Case {
    const char* power;  // held while the shot lands, or null
    bool whole;         // the whole screen flashes, not only its edges
  } cases[] = {{nullptr, true}, {"Pickups/BluePowerUp", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.power ? c.power : "no power");
    fresh();
    startPlay();
    placeStar(0, 0);
    if (c.power) {
      h().object(c.power)->transform().setPosition({0, 0, 0});
      h().object(c.power)->setActive(true);
      for (int i = 0; i < 10; ++i) frame();
      ASSERT_TRUE(h().press("power"));
    }
    for (int i = 0; i < 30; ++i) frame();
    // Far from the star and the HUD: the open field, and the band along the left edge.
    SDL_Color field = Mean(1300, 300, 1700, 500), edge = Mean(0, 400, 40, 680);
    h().object("RedShot")->transform().setPosition({0.3f, 0, 0});
    h().object("RedShot")->setActive(true);
    for (int i = 0; i < 3; ++i) frame();
    SDL_Color fieldNow = Mean(1300, 300, 1700, 500), edgeNow = Mean(0, 400, 40, 680);
    int edgeGain = (edgeNow.r + edgeNow.g + edgeNow.b) - (edge.r + edge.g + edge.b);
    int fieldGain = (fieldNow.r + fieldNow.g + fieldNow.b) - (field.r + field.g + field.b);
    EXPECT_GT(edgeGain, 45) << "the screen's edge lights up";
    if (c.whole) {
      EXPECT_GT(int(fieldNow.r) - int(field.r), 25) << "the open field blinks red";
      EXPECT_GT(int(fieldNow.r) - int(fieldNow.b), int(field.r) - int(field.b) + 15);
    } else {
      EXPECT_LT(fieldGain, 20) << "a deflection leaves the middle of the screen alone";
    }
    // Over in a blink.
    for (int i = 0; i < 30; ++i) frame();
    SDL_Color later = Mean(0, 400, 40, 680);
    EXPECT_LT(later.r + later.g + later.b, edgeNow.r + edgeNow.g + edgeNow.b - 30);
  }
}

TEST_F(Readability, MenuIconsStandOutAndShowWhenPressed) {
  ASSERT_TRUE(h().loadScene("menu"));
  for (int i = 0; i < 3; ++i) frame();
  const char* icons[] = {"Menu/SettingsButton",  "Menu/ShareButton",    "Menu/RateButton",
                         "Menu/CommunityButton", "Menu/FacebookButton", "Menu/InstagramButton",
                         "Menu/TwitterButton"};
  for (const char* name : icons) {
    SCOPED_TRACE(name);
    // Where the button was last drawn (UI space, y up).
    const ld::sdl::HitItem* hit = nullptr;
    for (const auto& item : screen->painter().hitItems())
      if (item.object == h().object(name)) hit = &item;
    ASSERT_NE(hit, nullptr);
    int cx = int(hit->box.x + hit->box.w * 0.5f), cy = int(1080 - (hit->box.y + hit->box.h * 0.5f));
    // The figure against what is around the button.
    float figure = Brightest(cx - 40, cy - 40, cx + 40, cy + 40);
    float around = Median(cx - 100, cy - 100, cx + 100, cy + 100);
    EXPECT_GE(Contrast(figure, around), 3.0f) << "figure " << figure << " around " << around;
    // Held down, it looks different.
    h().get<ld::Button>(name)->held = true;
    frame();
    float pressed = Brightest(cx - 40, cy - 40, cx + 40, cy + 40);
    h().get<ld::Button>(name)->held = false;
    frame();
    EXPECT_LT(pressed, figure * 0.9f);
  }
}

TEST_F(Readability, DesktopKeysWorkThePanelTheyBelongTo) {
  startPlay();
  frame({Key(SDLK_p)});
  EXPECT_TRUE(h().paused());
  EXPECT_TRUE(h().object("UI/PauseMenu")->activeSelf());
  frame({Key(SDLK_p)});
  EXPECT_FALSE(h().paused()) << "P resumes the run it paused";
  EXPECT_FALSE(h().object("UI/PauseMenu")->activeSelf());

  // In the menu, Enter and a gamepad's A start a run (the controls demo comes first, once).
  fresh(1);
  ASSERT_TRUE(h().loadScene("menu"));
  frame({Key(SDLK_RETURN)});
  EXPECT_TRUE(h().object("Menu/DemoDialog")->activeSelf());
  frame({PadButton(SDL_CONTROLLER_BUTTON_A)});
  EXPECT_EQ(h().requestedScene(), 1);
}

}  // namespace
