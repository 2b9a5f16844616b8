// A gamepad in the real window, through SDL's virtual joystick: plugged in, its stick steers the
// star, A works the power, Start pauses, B opens the exit dialog; unplugged mid-run and plugged
// back, it goes on working and nothing breaks. Runs on SDL's off-screen video driver.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "harness.h"
#include "platform/presenter.h"
#include "platform/ui.h"
#include "platform/window.h"

namespace {

using ld::test::Harness;

/// A virtual pad with the standard controller layout; gone with the object.
class VirtualPad {
 public:
  VirtualPad() {
    index_ = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                       SDL_CONTROLLER_BUTTON_MAX, 0);
    if (index_ >= 0) joystick_ = SDL_JoystickOpen(index_);
  }
  ~VirtualPad() { unplug(); }
  bool ok() const { return joystick_ != nullptr; }
  void axis(SDL_GameControllerAxis a, Sint16 value) { SDL_JoystickSetVirtualAxis(joystick_, a, value); }
  void button(SDL_GameControllerButton b, bool down) {
    SDL_JoystickSetVirtualButton(joystick_, b, down ? 1 : 0);
  }
  void unplug() {
    if (joystick_) SDL_JoystickClose(joystick_);
    joystick_ = nullptr;
    if (index_ >= 0) {
      // The device's index moves as others come and go: find it by its virtual flag.
      for (int i = 0; i < SDL_NumJoysticks(); ++i)
        if (SDL_JoystickIsVirtual(i)) SDL_JoystickDetachVirtual(i);
    }
    index_ = -1;
  }

 private:
  int index_ = -1;
  SDL_Joystick* joystick_ = nullptr;
};

class Gamepad : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    // An off-screen window never has the keyboard focus, and SDL drops a pad's input while no
    // window of the game has it; a player's window has it.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    h.setting("firsttime", 0);
    h.setting("firstPower", 0);
    h.setting("isJoystick", 0);
    ASSERT_TRUE(h.loadScene("play"));
    ld::WindowOptions opts;
    opts.fontPath = std::string(LD_BUILD_DIR) + "/data/DejaVuSans.ttf";
    std::string error;
    window = ld::CreateWindowPresenter(opts, error);
    if (!window) GTEST_SKIP() << error;
    h.rt().setPresenter(window.get());
    h.frames(5);
  }
  void TearDown() override {
    if (window) h.rt().setPresenter(nullptr);
  }
  float starX() { return h.object("Player")->transform().position().x; }

  Harness h;
  std::unique_ptr<ld::Presenter> window;
};

TEST_F(Gamepad, StickPowerPauseAndBackWorkAndAnUnpluggedPadBreaksNothing) {
  auto pad = std::make_unique<VirtualPad>();
  ASSERT_TRUE(pad->ok()) << SDL_GetError();
  h.frames(2);  // the window sees the pad arrive

  const float before = starX();
  pad->axis(SDL_CONTROLLER_AXIS_LEFTX, 32767);
  h.frames(30);
  EXPECT_GT(starX(), before + 0.5f) << "the stick steers the star";

  // The power button shows once a power is held; shown here by hand.
  h.object("PowerUI/PowerButton")->setActive(true);
  auto* power = h.get<ld::Button>("PowerUI/PowerButton");
  pad->button(SDL_CONTROLLER_BUTTON_A, true);
  h.frames(2);
  EXPECT_TRUE(power->held) << "A holds the power button";
  pad->button(SDL_CONTROLLER_BUTTON_A, false);
  h.frames(2);
  EXPECT_FALSE(power->held);

  // Unplugged while the stick is held right: the steering lets go, nothing else changes.
  pad->unplug();
  h.frames(3);
  EXPECT_EQ(h.rt().input().stick, ld::Vec2{});
  const float still = starX();
  h.frames(20);
  EXPECT_NEAR(starX(), still, 0.5f);

  // Plugged back, it works as before.
  pad = std::make_unique<VirtualPad>();
  ASSERT_TRUE(pad->ok()) << SDL_GetError();
  h.frames(2);
  pad->axis(SDL_CONTROLLER_AXIS_LEFTX, -32768);
  h.frames(30);
  EXPECT_LT(starX(), still - 0.5f) << "a pad plugged back steers again";
  pad->axis(SDL_CONTROLLER_AXIS_LEFTX, 0);

  pad->button(SDL_CONTROLLER_BUTTON_START, true);
  h.frames(2);
  pad->button(SDL_CONTROLLER_BUTTON_START, false);
  h.frames(2);
  EXPECT_TRUE(h.paused()) << "Start pauses the run";
  pad.reset();
  h.frames(5);
}

TEST_F(Gamepad, BOpensTheExitDialog) {
  VirtualPad pad;
  ASSERT_TRUE(pad.ok()) << SDL_GetError();
  h.frames(2);
  pad.button(SDL_CONTROLLER_BUTTON_B, true);
  h.frames(2);
  pad.button(SDL_CONTROLLER_BUTTON_B, false);
  h.frames(2);
  EXPECT_TRUE(h.paused()) << "B is the back key: the exit dialog stops the run";
}

}  // namespace
