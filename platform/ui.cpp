// Widget descriptions, button and toggle bindings, and the joystick's dead zone.
#include "ui.h"

#include <algorithm>
#include <cmath>

#include "object.h"
#include "runtime.h"
#include "scene.h"

namespace ld {

// Turns widget input into handler calls. Button and Toggle hand their binding strings to
// RunBindings, which splits them and lets RunOne find the object in the current scene and the
// handler on one of its behaviours; an installed observer hears of it after the bindings ran.
// Joystick maps a pixel offset to a value no longer than 1, and its axes read the runtime's stick
// while no drag is on. The describe methods name the fields that scene data can set.
void UIRect::describe(FieldList& f) {
  f.add("anchor", anchor);
  f.add("pivot", pivot);
  f.add("offset", offset);
  f.add("size", size);
  f.add("frame", frame);
  f.add("fill", fill);
}

void Image::describe(FieldList& f) {
  f.add("shape", shape);
  f.add("color", color);
}

void Text::describe(FieldList& f) {
  f.add("text", text);
  f.add("color", color);
  f.add("fontSize", fontSize);
  f.add("align", align);
  f.add("outline", outline);
}

void Button::describe(FieldList& f) {
  f.add("onClick", onClick);
  f.add("onPress", onPress);
  f.add("onRelease", onRelease);
  f.add("key", key);
  f.add("interactable", interactable);
}

namespace {
InputObserver* g_observer = nullptr;
}  // namespace

void SetInputObserver(InputObserver* observer) { g_observer = observer; }

InputObserver* CurrentInputObserver() { return g_observer; }

void Button::click() {
  if (!interactable) return;
  RunBindings(onClick);
  if (g_observer) g_observer->clicked(*this);
}

void Button::press() {
  if (!interactable) return;
  // Set before the bindings run, so a handler already sees the button as held.
  held = true;
  RunBindings(onPress);
  if (g_observer) g_observer->pressed(*this);
}

void Button::release() {
  // A release always ends a hold, even if the button was switched off meanwhile.
  bool wasHeld = held;
  held = false;
  // A button that is switched off and was not held runs nothing here, yet the observer is still
  // told of the release.
  if (interactable || wasHeld) RunBindings(onRelease);
  if (g_observer) g_observer->released(*this);
}

void Toggle::describe(FieldList& f) {
  f.add("onValueChanged", onValueChanged);
  f.add("isOn", on_);
}

void Toggle::setIsOn(bool on) {
  // An unchanged state stops here, so a handler that sets the same state again cannot loop.
  if (on == on_) return;
  on_ = on;
  RunBindings(onValueChanged, on);
  if (g_observer) g_observer->toggled(*this, on);
}

void Joystick::describe(FieldList& f) {
  f.add("kind", kind);
  f.add("radius", radius);
  f.add("deadZone", deadZone);
}

void Joystick::setDrag(Vec2 pixels) {
  // A radius of 0 or less counts as 1, which keeps the divisions below valid.
  float r = radius > 0 ? radius : 1;
  // A reading that is no number is no drag at all; one far past the rim keeps its direction
  // only, scaled before its length is taken so that the length stays finite.
  if (!std::isfinite(pixels.x) || !std::isfinite(pixels.y)) pixels = {};
  const float far = std::max(std::fabs(pixels.x), std::fabs(pixels.y));
  // With radius 140, (3e6, 0) becomes (280, 0): still twice the radius, so it clamps to the rim
  // below.
  if (far > 1e6f) pixels = pixels / far * (2 * r);
  if (g_observer) g_observer->dragged(*this, pixels);
  dragging_ = true;
  Vec2 v = pixels / r;
  float mag = v.length();
  if (mag > 1) {
    v = v / mag;
    mag = 1;
  }
  float dz = Clamp(deadZone, 0.0f, 1.0f);
  // A dead zone of 1 would make the divisor below zero. With radius 140 and dead zone 0.1, a drag
  // of (77, 0) has length 0.55 and gives (0.55 - 0.1) / 0.9 = 0.5.
  if (mag <= dz || mag == 0 || dz >= 1) {
    value_ = {};
    return;
  }
  // Rescaled so the value grows from 0 at the dead zone's edge to 1 at the rim.
  value_ = v / mag * ((mag - dz) / (1 - dz));
}

void Joystick::endDrag() {
  // Told before the state is cleared, so the observer can still read the last dragValue().
  if (g_observer) g_observer->dragEnded(*this);
  dragging_ = false;
  value_ = {};
}

float Joystick::horizontal() const {
  // A drag wins even inside the dead zone, where it gives 0 and the stick is not asked.
  if (dragging_) return value_.x;
  return Runtime::hasCurrent() ? AxisValue(Runtime::current().input().stick.x) : 0;
}

float Joystick::vertical() const {
  if (dragging_) return value_.y;
  return Runtime::hasCurrent() ? AxisValue(Runtime::current().input().stick.y) : 0;
}

namespace {

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

void RunOne(std::string_view binding, bool arg, int* calls) {
  Runtime& rt = Runtime::current();
  // Splits at the last colon, so a path may hold colons itself: "A:B:go" is handler "go" on "A:B".
  std::size_t colon = binding.rfind(':');
  if (colon == std::string_view::npos) {
    rt.log("binding \"" + std::string(binding) + "\" has no handler (Path:handler)");
    return;
  }
  std::string_view path = Trim(binding.substr(0, colon));
  std::string_view name = Trim(binding.substr(colon + 1));
  GameObject* target = rt.hasScene() ? rt.scene().find(path) : nullptr;
  if (!target) {
    rt.log("binding \"" + std::string(binding) + "\": no object \"" + std::string(path) + "\"");
    return;
  }
  for (std::size_t i = 0; i < target->components().size(); ++i) {
    auto* b = As<Behaviour>(target->components()[i].get());
    // Other kinds of component and behaviours already removed cannot answer a binding.
    if (!b || b->removed()) continue;
    HandlerInfo h;
    if (!FindHandler(*b, name, h)) continue;
    // A handler without a parameter comes first, then one taking a bool, then one taking an int,
    // which gets 1 or 0. The search ends after the first behaviour that has the name, so the
    // component list is not read again once the handler has run.
    if (h.call) h.call(b);
    else if (h.callBool) h.callBool(b, arg);
    else if (h.callInt) h.callInt(b, arg ? 1 : 0);
    if (calls) ++*calls;
    return;
  }
  rt.log("binding \"" + std::string(binding) + "\": no handler \"" + std::string(name) + "\" on \"" +
         std::string(path) + "\"");
}

}  // namespace

void RunBindings(const std::string& bindings, bool arg, int* calls) {
  if (!Runtime::hasCurrent()) return;
  std::string_view rest = bindings;
  while (!rest.empty()) {
    std::size_t semi = rest.find(';');
    // For "A:x; B:y;" the pieces are "A:x" and "B:y". Without a semicolon the whole rest is taken,
    // and empty pieces are skipped without a log line.
    std::string_view one = Trim(rest.substr(0, semi));
    rest = semi == std::string_view::npos ? std::string_view{} : rest.substr(semi + 1);
    if (!one.empty()) RunOne(one, arg, calls);
  }
}

}  // namespace ld
