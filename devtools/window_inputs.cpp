// Recording and replaying a window's inputs in the frame's event step (see window_inputs.h).
#include "devtools/window_inputs.h"

#include "devtools/recording.h"
#include "platform/ads.h"
#include "platform/object.h"
#include "platform/runtime.h"

namespace ld {

WindowInputRecorder::WindowInputRecorder(Presenter& window, PlayerInputs& inputs)
    : window_(window), inputs_(inputs) {
  SetInputObserver(this);
}

WindowInputRecorder::~WindowInputRecorder() {
  // Another observer may have been installed since; that one has to stay.
  if (CurrentInputObserver() == this) SetInputObserver(nullptr);
}

// Makes no inEvents_ check, unlike the widget overload, because pollEvents calls it after clearing
// that flag.
void WindowInputRecorder::note(InputEvent::Kind kind, float x, float y) {
  if (inputs_.log) inputs_.log->push_back(InputEvent{inputs_.frame, kind, {}, x, y, true});
}

void WindowInputRecorder::note(InputEvent::Kind kind, const Component& widget, float x, float y) {
  if (!inEvents_ || !inputs_.log) return;
  inputs_.log->push_back(InputEvent{inputs_.frame, kind, widget.gameObject().path(), x, y, true});
}

void WindowInputRecorder::pollEvents(Runtime& rt) {
  // A copy, because the poll changes the runtime's input in place; the differences found
  // afterwards are what gets logged.
  const InputState before = rt.input();
  const bool adShown = ads::Overlay::active();
  // The window reports focus loss straight to the runtime; the game's own hook still runs.
  gameFocusHook_ = std::move(rt.focusLostHook);
  focusLost_ = false;
  rt.focusLostHook = [this] {
    focusLost_ = true;
    if (gameFocusHook_) gameFocusHook_();
  };
  inEvents_ = true;
  window_.pollEvents(rt);
  inEvents_ = false;
  rt.focusLostHook = std::move(gameFocusHook_);
  // A moved-from std::function holds an unspecified value, so it is emptied explicitly.
  gameFocusHook_ = nullptr;

  const InputState& after = rt.input();
  // Logged on change only: a stick pushed once and then held still for ten frames adds one entry.
  // These entries follow the widget inputs logged during the poll.
  if (!(after.stick == before.stick)) note(InputEvent::Kind::Stick, after.stick.x, after.stick.y);
  if (after.backDown && !before.backDown) note(InputEvent::Kind::Back);
  if (focusLost_) note(InputEvent::Kind::FocusLost);
  // Only a tap or the back key closes an ad inside the event step.
  if (adShown && !ads::Overlay::active()) note(InputEvent::Kind::CloseAd);
}

void WindowInputRecorder::pressed(Button& b) { note(InputEvent::Kind::Press, b); }
void WindowInputRecorder::released(Button& b) { note(InputEvent::Kind::Release, b); }
void WindowInputRecorder::clicked(Button& b) { note(InputEvent::Kind::Click, b); }
// The switch state travels in x: 1 for on, 0 for off.
void WindowInputRecorder::toggled(Toggle& t, bool on) { note(InputEvent::Kind::Toggle, t, on ? 1.0f : 0.0f); }
void WindowInputRecorder::dragged(Joystick& j, Vec2 pixels) {
  note(InputEvent::Kind::Drag, j, pixels.x, pixels.y);
}
void WindowInputRecorder::dragEnded(Joystick& j) { note(InputEvent::Kind::DragEnd, j); }

// The replayer gives the inputs through `inputs_`, at the same point of the frame where the
// recorder polled the window.
void ReplayEventStep::pollEvents(Runtime&) { replayer_.duringFrame(inputs_); }

}  // namespace ld
