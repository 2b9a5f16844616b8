#pragma once
// Turns SDL input events into the game's input: pointers (mouse and fingers) on widgets, the
// keyboard, and game controllers. While an ad covers the screen the game gets none of it: only
// the ad's close button, Escape and the back button answer.
#include <SDL.h>

#include <cstdint>
#include <vector>

#include "platform/math.h"
#include "platform/sdl/ui_layout.h"

namespace ld {
class Runtime;
class Scene;
class Button;
class Toggle;
class Joystick;
}  // namespace ld

namespace ld::sdl {

class ScenePainter;
class OverlayPainter;

/// Routes input events to widgets and the runtime's input state.
class InputRouter {
 public:
  /// A router hit-testing against what `painter` drew last, and against the banner and the ad's
  /// close button that `overlay` (if any) drew; both painters outlive it.
  explicit InputRouter(ScenePainter& painter, OverlayPainter* overlay = nullptr);
  /// Closes the game controllers it opened.
  ~InputRouter();
  InputRouter(const InputRouter&) = delete;
  InputRouter& operator=(const InputRouter&) = delete;

  /// Starts a frame's events: one-frame keys go back up.
  void beginFrame(Runtime& rt);
  /// Handles one event.
  void handle(const SDL_Event& e, Runtime& rt);
  /// Ends a frame's events: the steering is written to the runtime when it changed.
  void endFrame(Runtime& rt);
  /// Lets go of everything held (the window lost focus: the matching "up" may never come).
  void releaseAll();

 private:
  /// What a finger or the mouse went down on; it keeps it until it lifts.
  struct Pointer {
    SDL_FingerID id;
    Button* button = nullptr;
    Toggle* toggle = nullptr;
    Joystick* joystick = nullptr;
    UiBox box;
    Vec2 centre;
  };
  static constexpr SDL_FingerID kMouseId = -1000;

  // Window positions in UI space: fingers come as fractions of the window, the mouse in units.
  Vec2 fingerToUi(const SDL_TouchFingerEvent& f) const;
  Vec2 mouseToUi(int x, int y) const;
  void pointerDown(SDL_FingerID id, Vec2 ui);
  void pointerMove(SDL_FingerID id, Vec2 ui);
  void pointerUp(SDL_FingerID id, Vec2 ui);
  void hover(Vec2 ui);
  void keyButton(Runtime& rt, const char* key, bool down, bool clickOnly);
  void forgetIfSceneChanged(Runtime& rt);
  Vec2 gamepadStick() const;
  bool underAd();
  void handleUnderAd(const SDL_Event& e);
  void adPointerDown(SDL_FingerID id, Vec2 ui);
  void adPointerUp(SDL_FingerID id, Vec2 ui);
  void adHover(Vec2 ui);

  ScenePainter& painter_;
  OverlayPainter* overlay_;
  Scene* scene_ = nullptr;
  std::vector<Pointer> pointers_;
  std::vector<SDL_GameController*> pads_;
  Button* spaceHeld_ = nullptr;
  bool left_ = false, right_ = false, up_ = false, down_ = false;
  Vec2 lastStick_{};
  bool wroteBack_ = false, wrotePause_ = false;
  bool adCovered_ = false;    // an ad covered the screen when we last looked
  bool adThisFrame_ = false;  // ... at some point of this frame's events
  bool closeHeld_ = false;    // a pointer went down on the ad's close button
  SDL_FingerID closePointer_ = 0;
};

}  // namespace ld::sdl
