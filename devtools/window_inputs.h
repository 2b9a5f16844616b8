#pragma once
// A person's inputs in the window, for recordings: the window hands them to the widgets and the
// runtime in the frame's event step, so they are watched there and played back there.
#include <functional>
#include <string>

#include "devtools/player_inputs.h"
#include "platform/presenter.h"
#include "platform/ui.h"

namespace ld {

class Replayer;

/// Stands in for the window presenter while a run is recorded: it passes everything on, and logs
/// what the window's events did (widget inputs, steering, the back key, focus loss, an ad closed)
/// into the log of `inputs`, stamped with its frame and as given during the frame.
class WindowInputRecorder final : public Presenter, public InputObserver {
 public:
  /// Watches `window` and the widgets (it installs itself as the input observer) until destroyed.
  WindowInputRecorder(Presenter& window, PlayerInputs& inputs);
  /// Uninstalls the input observer.
  ~WindowInputRecorder() override;
  WindowInputRecorder(const WindowInputRecorder&) = delete;
  WindowInputRecorder& operator=(const WindowInputRecorder&) = delete;

  /// The window's event step, watched.
  void pollEvents(Runtime& rt) override;
  /// Passed on to the window.
  void animate(Runtime& rt, float dt) override { window_.animate(rt, dt); }
  /// Passed on to the window.
  void draw(Runtime& rt) override { window_.draw(rt); }
  /// Passed on to the window.
  bool screenshot(const std::string& path) override { return window_.screenshot(path); }
  /// Passed on to the window.
  bool closeRequested() const override { return window_.closeRequested(); }
  /// Passed on to the window.
  void setSafeAreaInsets(float left, float top, float right, float bottom) override {
    window_.setSafeAreaInsets(left, top, right, bottom);
  }

  // Widget inputs: only those the window gives in its event step are logged; the pilot's and a
  // replay's go through PlayerInputs, which logs them itself.
  /// Logs a press given by the window.
  void pressed(Button& b) override;
  /// Logs a release given by the window.
  void released(Button& b) override;
  /// Logs a tap given by the window.
  void clicked(Button& b) override;
  /// Logs a switch change given by the window.
  void toggled(Toggle& t, bool on) override;
  /// Logs a joystick drag given by the window.
  void dragged(Joystick& j, Vec2 pixels) override;
  /// Logs a joystick let go by the window.
  void dragEnded(Joystick& j) override;

 private:
  void note(InputEvent::Kind kind, const Component& widget, float x = 0, float y = 0);
  void note(InputEvent::Kind kind, float x = 0, float y = 0);
  Presenter& window_;
  PlayerInputs& inputs_;
  std::function<void()> gameFocusHook_;
  bool inEvents_ = false, focusLost_ = false;
};

/// The presenter of a replay (no window): its event step gives each frame the window inputs
/// recorded there.
class ReplayEventStep final : public Presenter {
 public:
  /// Feeds `replayer`'s inputs through `inputs`; both outlive it.
  ReplayEventStep(Replayer& replayer, PlayerInputs& inputs) : replayer_(replayer), inputs_(inputs) {}
  /// Applies the current frame's window inputs.
  void pollEvents(Runtime& rt) override;
  /// Nothing is drawn in a replay.
  void animate(Runtime&, float) override {}
  /// Nothing is drawn in a replay.
  void draw(Runtime&) override {}
  /// A replay has no picture to save.
  bool screenshot(const std::string&) override { return false; }
  /// A replay has no window to close.
  bool closeRequested() const override { return false; }

 private:
  Replayer& replayer_;
  PlayerInputs& inputs_;
};

}  // namespace ld
