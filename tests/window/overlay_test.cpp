// The house ad, the banner and the share notice on SDL's software renderer, drawn into memory.
// While an ad covers the screen nothing reaches the game: not pointers, keys, the stick or the
// back key; only its close button and Escape answer. The banner sits in its place and keeps
// taps off what lies under it; the notice shows near the bottom and fades away.
#include <gtest/gtest.h>

#include <SDL.h>

#include <memory>

#include "harness.h"
#include "platform/ads.h"
#include "platform/object.h"
#include "platform/os.h"
#include "platform/render.h"
#include "platform/runtime.h"
#include "platform/scene.h"
#include "platform/sdl/canvas.h"
#include "platform/sdl/input_router.h"
#include "platform/sdl/overlay_painter.h"
#include "platform/sdl/scene_painter.h"
#include "platform/sdl/text_cache.h"
#include "platform/ui.h"

namespace {

using ld::Vec2;

/// Counts what the game's widgets were asked to do.
class AdBoard : public ld::Behaviour {
  LD_COMPONENT(AdBoard)
 public:
  int clicks = 0, presses = 0, releases = 0;
  void describe(ld::FieldList& f) override {
    f.handler<&AdBoard::onClick>("onClick");
    f.handler<&AdBoard::onPress>("onPress");
    f.handler<&AdBoard::onRelease>("onRelease");
  }
  void onClick() { ++clicks; }
  void onPress() { ++presses; }
  void onRelease() { ++releases; }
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

ld::Button& CountedButton(ld::GameObject& o) {
  o.addComponent<ld::Image>().shape = "circle";
  auto& b = o.addComponent<ld::Button>();
  b.onPress = "Board:onPress";
  b.onRelease = "Board:onRelease";
  b.onClick = "Board:onClick";
  return b;
}

// A game screen with a button right under the ad's close button, a power button on the space
// key, a joystick, and the menu's banner place in the lower left corner.
void BuildScreen(ld::Scene& s) {
  s.createObject("Board").addComponent<AdBoard>();
  s.createObject("Camera").addComponent<ld::Camera>().size = 5;
  auto& hud = Widget(s, "HUD", nullptr, {0.5f, 0.5f}, {1920, 1080});
  CountedButton(Widget(s, "Corner", &hud, {1, 1}, {400, 400}, {1, 1}));
  CountedButton(Widget(s, "Power", &hud, {0.85f, 0.25f}, {200, 200})).key = "space";
  Widget(s, "Stick", &hud, {0.15f, 0.25f}, {400, 400}).addComponent<ld::Joystick>().kind = "fixed";
  auto& menu = Widget(s, "Menu", nullptr, {0.5f, 0.5f}, {1920, 1080});
  auto& place = Widget(s, "BannerPlace", &menu, {0, 0}, {600, 100}, {0, 0});
  place.getComponent<ld::UIRect>()->offset = {40, 40};
  CountedButton(Widget(s, "UnderBanner", &menu, {0, 0}, {100, 60}, {0, 0}))
      .gameObject()
      .getComponent<ld::UIRect>()
      ->offset = {400, 60};
}

// Screen positions (y down): the close button's middle, the power button, the stick, the button
// under the banner place, and the middle of the banner's star in its place and at the top.
constexpr int kCloseX = 1920 - 96, kCloseY = 96;
constexpr int kPowerX = 1632, kPowerY = 810;
constexpr int kStickX = 288, kStickY = 810;
constexpr int kUnderX = 450, kUnderY = 990;
constexpr int kPlaceStarX = 40 + 75, kPlaceStarY = 990;
constexpr int kTopStarX = (1920 - 728) / 2 + 67, kTopStarY = 45;

class AdOverlay : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(h.loadFixture(BuildScreen));
    ld::ads::SetImmediateDelivery(true);
    surface = SDL_CreateRGBSurfaceWithFormat(0, 1920, 1080, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(surface, nullptr);
    renderer = SDL_CreateSoftwareRenderer(surface);
    ASSERT_NE(renderer, nullptr);
    canvas = std::make_unique<ld::sdl::Canvas>(renderer);
    text = std::make_unique<ld::sdl::TextCache>(renderer, std::string(LD_BUILD_DIR) + "/data/DejaVuSans.ttf");
    ASSERT_TRUE(text->ok()) << text->error();
    painter = std::make_unique<ld::sdl::ScenePainter>(*canvas, *text);
    overlay = std::make_unique<ld::sdl::OverlayPainter>(*canvas, *text);
    router = std::make_unique<ld::sdl::InputRouter>(*painter, overlay.get());
    board = h.get<AdBoard>("Board");
    frame();
  }
  void TearDown() override {
    ld::os::Notice::advance(1e6f);
    router.reset();
    overlay.reset();
    painter.reset();
    text.reset();
    canvas.reset();
    rewarded.reset();
    interstitial.reset();
    banner.reset();
    if (renderer) SDL_DestroyRenderer(renderer);
    if (surface) SDL_FreeSurface(surface);
  }

  // One frame as the window runs it: events, the game's frame, then the scene and the overlay.
  void frame(std::initializer_list<SDL_Event> events = {}) {
    router->beginFrame(h.rt());
    for (const auto& e : events) router->handle(e, h.rt());
    router->endFrame(h.rt());
    h.frames(1);
    painter->animate(h.rt(), 1.0f / 60);
    overlay->animate(h.rt(), 1.0f / 60);
    painter->draw(h.rt());
    overlay->draw(h.rt());
  }

  void showRewarded() {
    rewarded = std::make_unique<ld::ads::RewardedAd>("unit-rewarded");
    rewarded->loadAd({});
    frame();
    ASSERT_TRUE(rewarded->isLoaded());
    rewarded->Show();
    frame();
    ASSERT_TRUE(ld::ads::Overlay::active());
  }
  void showInterstitial() {
    interstitial = std::make_unique<ld::ads::InterstitialAd>("unit-interstitial");
    interstitial->loadAd({});
    frame();
    ASSERT_TRUE(interstitial->isLoaded());
    interstitial->Show();
    frame();
    ASSERT_TRUE(ld::ads::Overlay::active());
    ASSERT_FALSE(ld::ads::Overlay::closeAvailable());
  }
  // Runs the game until the interstitial's countdown is over, then draws a frame.
  void waitForClose() {
    for (int i = 0; i < 400 && !ld::ads::Overlay::closeAvailable(); ++i) h.frames(1);
    ASSERT_TRUE(ld::ads::Overlay::closeAvailable());
    frame();
  }

  static SDL_Event Mouse(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
      e.motion.x = x;
      e.motion.y = y;
    } else {
      e.button.button = SDL_BUTTON_LEFT;
      e.button.x = x;
      e.button.y = y;
    }
    return e;
  }
  static SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x / 1920;
    e.tfinger.y = y / 1080;
    return e;
  }
  static SDL_Event Key(Uint32 type, SDL_Keycode k) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = k;
    return e;
  }
  void click(int x, int y) { frame({Mouse(SDL_MOUSEBUTTONDOWN, x, y), Mouse(SDL_MOUSEBUTTONUP, x, y)}); }
  // Escape in a frame of its own; whether the game saw the back key in it.
  bool escapeReachedGame() {
    router->beginFrame(h.rt());
    router->handle(Key(SDL_KEYDOWN, SDLK_ESCAPE), h.rt());
    router->endFrame(h.rt());
    bool back = h.rt().input().backDown;
    h.frames(1);
    return back;
  }

  int Brightness(int x, int y) const {
    const auto* p = static_cast<const Uint8*>(surface->pixels) + y * surface->pitch + x * 4;
    return p[0] + p[1] + p[2];
  }
  // The brightest pixel of a screen rectangle.
  int Brightest(int x0, int y0, int x1, int y1) const {
    int best = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) best = std::max(best, Brightness(x, y));
    return best;
  }

  Harness h;
  SDL_Surface* surface = nullptr;
  SDL_Renderer* renderer = nullptr;
  std::unique_ptr<ld::sdl::Canvas> canvas;
  std::unique_ptr<ld::sdl::TextCache> text;
  std::unique_ptr<ld::sdl::ScenePainter> painter;
  std::unique_ptr<ld::sdl::OverlayPainter> overlay;
  std::unique_ptr<ld::sdl::InputRouter> router;
  std::unique_ptr<ld::ads::RewardedAd> rewarded;
  std::unique_ptr<ld::ads::InterstitialAd> interstitial;
  std::unique_ptr<ld::ads::BannerView> banner;
  AdBoard* board = nullptr;
};

TEST_F(AdOverlay, TheAdCoversTheScreenAndOffersItsCloseButtonOnlyWhenItMayBeClosed) {
  const int sceneMiddle = Brightness(960, 420);
  ASSERT_LT(sceneMiddle, 250) << "the fixture's space should be dark where the ad's star goes";
  showInterstitial();
  EXPECT_GT(Brightness(960, 420), 600) << "the ad's star is not lit at the middle";
  EXPECT_GT(Brightest(700, 0, 1220, 84), 450) << "no title in the ad's header";
  // The game's button under the close button is covered, and no cross is drawn yet.
  EXPECT_LT(Brightness(kCloseX, kCloseY), 250);
  waitForClose();
  EXPECT_GT(Brightness(kCloseX, kCloseY), 600) << "the close cross is missing";
  ld::ads::Overlay::close();
  frame();
  EXPECT_LT(Brightness(960, 420), 250) << "the ad is still drawn after closing";
}

TEST_F(AdOverlay, OnlyAClickOnTheCloseButtonClosesItAndNoPointerReachesTheGame) {
  showInterstitial();
  // During the countdown the corner holds no button: a click there reaches nothing.
  click(kCloseX, kCloseY);
  EXPECT_TRUE(ld::ads::Overlay::active());
  waitForClose();
  // A tap on the game's power button, and a press on the close button let go elsewhere.
  frame({Finger(SDL_FINGERDOWN, 1, kPowerX, kPowerY), Finger(SDL_FINGERUP, 1, kPowerX, kPowerY)});
  frame({Mouse(SDL_MOUSEBUTTONDOWN, kCloseX, kCloseY), Mouse(SDL_MOUSEBUTTONUP, 960, 540)});
  EXPECT_TRUE(ld::ads::Overlay::active()) << "let go away from the close button";
  click(kCloseX, kCloseY);
  EXPECT_FALSE(ld::ads::Overlay::active());
  EXPECT_EQ(board->presses, 0);
  EXPECT_EQ(board->clicks, 0) << "the click on the close button went through to the button under it";
  // Once the ad is gone, the same corner is the game's again.
  click(kCloseX, kCloseY);
  EXPECT_EQ(board->clicks, 1);
}

TEST_F(AdOverlay, ANotchMovesTheCloseButtonInwardWhereTapsFindIt) {
  // The screen less 120 pixels on the right, as a phone held with its notch there.
  const auto notched = ld::sdl::ScreenLayout::Fit(1920, 1080, 1920, 1080, {0, 0, 120, 0});
  painter->setScreen(notched);
  overlay->setScreen(notched);
  showRewarded();
  EXPECT_GT(Brightness(kCloseX - 120, kCloseY), 600) << "no close cross inside the safe area";
  EXPECT_LT(Brightness(kCloseX, kCloseY), 250) << "the close cross is still under the notch";
  click(kCloseX, kCloseY);
  EXPECT_TRUE(ld::ads::Overlay::active()) << "a tap under the notch closed the ad";
  click(kCloseX - 120, kCloseY);
  EXPECT_FALSE(ld::ads::Overlay::active());
}

TEST_F(AdOverlay, AFingerTapClosesTheRewardedVideoAtAnyTime) {
  showRewarded();
  ASSERT_TRUE(ld::ads::Overlay::closeAvailable());
  frame({Finger(SDL_FINGERDOWN, 4, kCloseX + 20, kCloseY - 20),
         Finger(SDL_FINGERUP, 4, kCloseX + 20, kCloseY - 20)});
  EXPECT_FALSE(ld::ads::Overlay::active());
  EXPECT_EQ(board->presses + board->clicks, 0);
}

TEST_F(AdOverlay, EscapeClosesTheAdWhenItMayAndNeverReachesTheGameAsTheBackKey) {
  showInterstitial();
  EXPECT_FALSE(escapeReachedGame());
  EXPECT_TRUE(ld::ads::Overlay::active()) << "closed during its countdown";
  waitForClose();
  EXPECT_FALSE(escapeReachedGame());
  EXPECT_FALSE(ld::ads::Overlay::active());
  // Without an ad, Escape is the game's back key again.
  EXPECT_TRUE(escapeReachedGame());
}

TEST_F(AdOverlay, WhatWasHeldWhenTheAdOpenedIsLetGoAndNothingSteersUnderIt) {
  auto* stick = h.get<ld::Joystick>("HUD/Stick");
  frame({Finger(SDL_FINGERDOWN, 1, kPowerX, kPowerY), Finger(SDL_FINGERDOWN, 2, kStickX + 100, kStickY),
         Key(SDL_KEYDOWN, SDLK_w)});
  ASSERT_EQ(board->presses, 1);
  ASSERT_TRUE(stick->dragging());
  showRewarded();
  EXPECT_EQ(board->releases, 1) << "the power button stays held under the ad";
  EXPECT_FALSE(stick->dragging());
  EXPECT_EQ(h.rt().input().stick, (Vec2{0, 0})) << "the held key still steers under the ad";
  // Keys and fingers during the ad do nothing; the fingers' late "up" finds nothing held.
  frame({Key(SDL_KEYDOWN, SDLK_d), Key(SDL_KEYDOWN, SDLK_SPACE), Finger(SDL_FINGERDOWN, 3, kStickX, kStickY),
         Finger(SDL_FINGERUP, 1, kPowerX, kPowerY), Finger(SDL_FINGERUP, 2, kStickX, kStickY)});
  EXPECT_EQ(h.rt().input().stick, (Vec2{0, 0}));
  EXPECT_FALSE(stick->dragging());
  EXPECT_EQ(board->presses, 1);
  EXPECT_EQ(board->clicks, 0);
}

TEST_F(AdOverlay, TheBannerTakesItsPlaceOnceLoadedAndTheTopCentreWithoutOne) {
  banner =
      std::make_unique<ld::ads::BannerView>("unit-banner", ld::ads::AdSize::Banner, ld::ads::AdPosition::Top);
  banner->loadAd({});
  banner->Show();
  painter->draw(h.rt());
  overlay->draw(h.rt());
  EXPECT_LT(Brightness(kPlaceStarX, kPlaceStarY), 250) << "drawn before its content arrived";
  frame();  // the content arrives at the start of this frame
  ASSERT_TRUE(banner->loaded());
  EXPECT_GT(Brightness(kPlaceStarX, kPlaceStarY), 600) << "the banner is not in its place";
  EXPECT_LT(Brightness(kTopStarX, kTopStarY), 250);
  // A tap on the banner does not reach the button under it; it answers with a notice.
  click(kUnderX, kUnderY);
  EXPECT_EQ(board->presses + board->clicks, 0);
  EXPECT_TRUE(ld::os::Notice::active()) << "a tap on the banner does nothing a player can see";

  h.object("Menu/BannerPlace")->name = "SomewhereElse";
  frame();
  EXPECT_GT(Brightness(kTopStarX, kTopStarY), 600) << "no banner at the top centre";
  EXPECT_LT(Brightness(kPlaceStarX, kPlaceStarY), 250);
  click(kUnderX, kUnderY);
  EXPECT_EQ(board->clicks, 1) << "the button is no longer under the banner";

  banner->Hide();
  frame();
  EXPECT_LT(Brightness(kTopStarX, kTopStarY), 250) << "a hidden banner is still drawn";
}

TEST_F(AdOverlay, TheNoticeShowsUnderTheBannerClearOfTheButtonsAndFadesOut) {
  // Drawn alone on black, so only the notice can light the pixels.
  auto overlayAlone = [&](int frames) {
    for (int i = 0; i < frames; ++i) overlay->animate(h.rt(), 0.05f);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    overlay->draw(h.rt());
    return Brightest(560, 115, 1360, 185);
  };
  ld::os::Notice::show("Invitation copied to the clipboard", 1.0f);
  const int shown = overlayAlone(6);    // 0.3 s in
  const int fading = overlayAlone(11);  // 0.85 s in, in the last moments
  const int gone = overlayAlone(4);     // past its time
  EXPECT_GT(shown, 600);
  EXPECT_LT(fading, shown * 2 / 3);
  EXPECT_GT(fading, 0);
  EXPECT_EQ(gone, 0);
  EXPECT_FALSE(ld::os::Notice::active()) << "the window's animation step counts the notice down";
  ld::os::Notice::show("Invitation copied to the clipboard", 1.0f);
  overlayAlone(6);
  EXPECT_EQ(Brightest(0, 600, 1919, 1079), 0) << "the notice reaches the menu's buttons";
}

}  // namespace
