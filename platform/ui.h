#pragma once
// User-interface widgets, laid out by anchors for a 1920x1080 design screen; a rect may hang on
// the real screen's edges instead (its frame), so corner controls follow any window shape.
// Handlers are bound in scene data as "Object/Path:handlerName" (several separated by ';'); the
// handler is looked up on the behaviours of that object.
#include <string>
#include <vector>

#include "component.h"
#include "math.h"

namespace ld {

/// Screen placement: `anchor` is a point of the frame (0..1; (0,0) bottom left), `offset` the
/// pixel offset from it, `size` the pixel size, `pivot` the point of this rect at the anchor.
class UIRect : public Component {
  LD_COMPONENT(UIRect)
 public:
  /// The point of the parent rect this rect hangs on (0..1).
  Vec2 anchor{0.5f, 0.5f};
  /// The point of this rect placed at the anchor (0..1).
  Vec2 pivot{0.5f, 0.5f};
  /// Pixels from the anchor.
  Vec2 offset{};
  /// Width and height in pixels.
  Vec2 size{100, 100};
  /// What the anchors refer to: "parent" (the parent's rect; for a root, the 1920x1080 design
  /// screen in the middle of the window), "screen" (the whole window, edge to edge) or "safe"
  /// (the window less the room a notch or rounded corners take).
  std::string frame = "parent";
  /// Covers the whole frame instead (anchor, pivot, offset and size unused): a backdrop, or a
  /// container whose children hang on the real screen edges.
  bool fill = false;
  /// Describes the rect's fields for scene files.
  void describe(FieldList& f) override;
};

/// A filled shape on the screen: "rect", "round", "circle", "ring", "bar", "glow", "star", "joyback",
/// "joyknob", "icon:<name>".
class Image : public Component {
  LD_COMPONENT(Image)
 public:
  /// The built-in shape drawn (see the class comment).
  std::string shape = "round";
  Color color{1, 1, 1, 1};  ///< the shape's colour
  /// Describes the image's fields for scene files.
  void describe(FieldList& f) override;
};

/// A line of text (DejaVu Sans).
class Text : public Component {
  LD_COMPONENT(Text)
 public:
  /// The text shown; a newline starts a new line.
  std::string text;
  Color color{1, 1, 1, 1};  ///< the letters' colour
  /// Text height in pixels.
  float fontSize = 36;
  std::string align = "center";  ///< "left", "center", "right"
  /// Width in pixels of a dark halo around the letters, which keeps them legible over any
  /// scene; 0 draws only a soft drop shadow.
  float outline = 0;
  /// Describes the text's fields for scene files.
  void describe(FieldList& f) override;
};

/// A pressable area. `onClick` runs on release over the button; `onPress`/`onRelease` run when a
/// finger, the mouse or the bound key goes down and up. `key` binds a key ("space", "p", ...).
class Button : public Component {
  LD_COMPONENT(Button)
 public:
  /// Handler bindings ("Path:handler", several split by ";"), run on tap, down and up.
  std::string onClick, onPress, onRelease;
  /// The key that works the button too, or "" for none.
  std::string key;
  /// Takes input only while true.
  bool interactable = true;
  /// Describes the button's fields and bindings for scene files.
  void describe(FieldList& f) override;
  /// Runs the onClick bindings (as a tap would).
  void click();
  /// Runs the onPress bindings.
  void press();
  /// Runs the onRelease bindings.
  void release();
  bool held = false;  ///< pressed and not yet released
};

/// An on/off switch. Changing `isOn` through setIsOn reports the new state to `onValueChanged`.
class Toggle : public Component {
  LD_COMPONENT(Toggle)
 public:
  /// The handler binding that receives each new state.
  std::string onValueChanged;
  /// Describes the toggle's fields and binding for scene files.
  void describe(FieldList& f) override;
  /// The current state.
  bool isOn() const { return on_; }
  /// Sets the state; reports it to the handler when it changed.
  void setIsOn(bool on);
  /// Flips the state (a tap).
  void toggle() { setIsOn(!on_); }

 private:
  bool on_ = true;
};

/// The on-screen joystick. "fixed" stays where it is drawn; "floating" appears where the finger
/// lands inside its area. Values are -1..1 with a radial dead zone rescaled to start at 0.
class Joystick : public Component {
  LD_COMPONENT(Joystick)
 public:
  /// "fixed" or "floating".
  std::string kind = "floating";
  float radius = 140;     ///< pixels of travel
  float deadZone = 0.1f;  ///< fraction of the radius
  void describe(FieldList& f) override;
  /// Steering across, -1..1: the drag, or the keyboard and gamepad when not dragged.
  float horizontal() const;
  /// Steering up and down, -1..1: the drag, or the keyboard and gamepad when not dragged.
  float vertical() const;
  /// Both axes together.
  Vec2 Direction() const { return {horizontal(), vertical()}; }
  /// Window side: the pointer's offset from the joystick's centre, in pixels, while dragged.
  void setDrag(Vec2 pixels);
  /// Window side: the pointer let go.
  void endDrag();
  /// Whether a finger or the mouse holds the joystick.
  bool dragging() const { return dragging_; }
  /// The drag's value, -1..1 per axis, after the dead zone.
  Vec2 dragValue() const { return value_; }
  /// Window side: the floating joystick's centre while dragged (pixels, logical screen).
  Vec2 floatingCentre{};

 private:
  bool dragging_ = false;
  Vec2 value_{};
};

/// Sees what the player does to widgets (a recorder). Each call comes from the widget's own entry
/// point; the default bodies ignore it.
class InputObserver {
 public:
  /// Destroys through the interface.
  virtual ~InputObserver() = default;
  /// A button went down (Button::press on an interactable button).
  virtual void pressed(Button&) {}
  /// A button came up (every Button::release).
  virtual void released(Button&) {}
  /// A button was tapped (Button::click on an interactable button).
  virtual void clicked(Button&) {}
  /// A toggle changed to `on`.
  virtual void toggled(Toggle&, bool /*on*/) {}
  /// A joystick was dragged to `pixels` from its centre.
  virtual void dragged(Joystick&, Vec2 /*pixels*/) {}
  /// A joystick was let go.
  virtual void dragEnded(Joystick&) {}
};

/// Installs the widget input observer (null: none, the default); it must outlive its use.
void SetInputObserver(InputObserver* observer);
/// The installed widget input observer, or null.
InputObserver* CurrentInputObserver();

/// Runs the handler bindings in `bindings` ("Path:handler;Path:handler"), relative to the scene.
/// Unknown paths or handlers write one log line each. `arg` is passed to bool handlers.
void RunBindings(const std::string& bindings, bool arg = false, int* calls = nullptr);

}  // namespace ld
