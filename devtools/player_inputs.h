#pragma once
// The player's inputs as the tools give them: the pilot and replays act through one path, which
// a recorder watches.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ld {

class Session;
class Joystick;

/// One thing the player did, applied just before frame `frame` (0 is the first frame).
struct InputEvent {
  enum class Kind : uint8_t {
    Stick = 1,
    Press,
    Release,
    Click,
    Toggle,
    Back,
    FocusLost,
    CloseAd,
    Drag,
    DragEnd
  };
  uint64_t frame = 0;
  Kind kind = Kind::Stick;
  std::string path;    ///< the button, toggle or joystick path (Press, Release, Click, Toggle, Drag, DragEnd)
  float x = 0, y = 0;  ///< Stick: the steering; Toggle: x is 1 for on; Drag: pixels from the centre
  bool inFrame = false;  ///< a window's input: given during the frame's event step, not before the frame
};

/// The player's hands: every input of a tool-driven run goes through here, so that a recorder
/// sees exactly what reached the game. Failed inputs (a hidden button) change nothing and are
/// not recorded.
class PlayerInputs {
 public:
  explicit PlayerInputs(Session& session) : session_(session) {}
  /// Holds the steering at (h, v).
  void stick(float h, float v);
  /// A finger goes down on the button at `path` ("power" for the power button).
  bool press(const std::string& path);
  /// The finger lifts from the button at `path`.
  bool release(const std::string& path);
  /// A tap on the button at `path`.
  bool click(const std::string& path);
  /// Sets the toggle at `path`.
  bool toggle(const std::string& path, bool on);
  /// The back key.
  void back();
  /// The window loses focus.
  void focusLost();
  /// Taps the close button of a full-screen ad, when it has one.
  bool closeAd();
  /// Drags the joystick at `path` to `pixels` from its centre.
  bool drag(const std::string& path, float x, float y);
  /// Lets go of the joystick at `path`.
  bool endDrag(const std::string& path);
  /// Applies a recorded event.
  bool apply(const InputEvent& e);
  /// The steering last given.
  float stickX() const { return x_; }
  float stickY() const { return y_; }
  /// Where events go as they happen (a recorder), or null.
  std::vector<InputEvent>* log = nullptr;
  /// The frame events are stamped with (the frame about to run).
  uint64_t frame = 0;

 private:
  void note(InputEvent::Kind kind, std::string_view path = {}, float x = 0, float y = 0);
  bool applyKind(const InputEvent& e);
  Joystick* joystick(const std::string& path);
  Session& session_;
  bool inFrame_ = false;  // applying a window's input inside the frame
  float x_ = 0, y_ = 0;
};

}  // namespace ld
