// The player's inputs through the session (see player_inputs.h).
#include "devtools/player_inputs.h"

#include "app/session.h"
#include "platform/ads.h"
#include "platform/object.h"
#include "platform/ui.h"

namespace ld {

// Callers come here only after the input went through, which keeps refused inputs out of the log.
// The stamp is the current `frame`, so whoever drives the run must advance it.
void PlayerInputs::note(InputEvent::Kind kind, std::string_view path, float x, float y) {
  if (log) log->push_back(InputEvent{frame, kind, std::string(path), x, y, inFrame_});
}

void PlayerInputs::stick(float h, float v) {
  // Nothing is filtered in this branch: a repeated value is still passed on and logged.
  if (inFrame_) {
    // The window's steering, not the hands' own: what they hold stays as it was.
    session_.stick(h, v);
    note(InputEvent::Kind::Stick, {}, h, v);
    return;
  }
  // Holding the same steering adds no events: (1, 0) given for 60 frames is logged once. Both
  // values start at 0, so a first call with (0, 0) does nothing either.
  if (h == x_ && v == y_) return;
  x_ = h, y_ = v;
  session_.stick(h, v);
  note(InputEvent::Kind::Stick, {}, h, v);
}

// The session's error text is dropped here and in the methods like this one; the caller learns
// only that the input was refused.
bool PlayerInputs::press(const std::string& path) {
  std::string error;
  if (!session_.press(path, error)) return false;
  note(InputEvent::Kind::Press, path);
  return true;
}

bool PlayerInputs::release(const std::string& path) {
  std::string error;
  if (!session_.release(path, error)) return false;
  note(InputEvent::Kind::Release, path);
  return true;
}

bool PlayerInputs::click(const std::string& path) {
  std::string error;
  if (!session_.click(path, error)) return false;
  note(InputEvent::Kind::Click, path);
  return true;
}

bool PlayerInputs::toggle(const std::string& path, bool on) {
  std::string error;
  if (!session_.toggle(path, on, error)) return false;
  // The state travels in `x` as 1 or 0, and applyKind turns it back with `x != 0`.
  note(InputEvent::Kind::Toggle, path, on ? 1.0f : 0.0f);
  return true;
}

void PlayerInputs::back() {
  // Inside the frame the key is already being read: it goes down now, as the window's does.
  if (inFrame_ && session_.started()) session_.rt().input().backDown = true;
  else session_.back();
  note(InputEvent::Kind::Back);
}

void PlayerInputs::focusLost() {
  // The runtime is touched only once the session has started; before that the call is dropped and
  // not logged.
  if (!session_.started()) return;
  session_.rt().onFocusLost();
  note(InputEvent::Kind::FocusLost);
}

bool PlayerInputs::closeAd() {
  std::string error;
  if (!session_.closeAd(error)) return false;
  note(InputEvent::Kind::CloseAd);
  return true;
}

// Gives null when the path finds nothing, the object has no Joystick, or the joystick is hidden or
// disabled. Testing `j` first also covers a null `o`, because `j` is set only when `o` is.
Joystick* PlayerInputs::joystick(const std::string& path) {
  GameObject* o = session_.object(path);
  Joystick* j = o ? o->getComponent<Joystick>() : nullptr;
  return j && o->activeInHierarchy() && j->enabled() ? j : nullptr;
}

bool PlayerInputs::drag(const std::string& path, float x, float y) {
  Joystick* j = joystick(path);
  if (!j) return false;
  j->setDrag({x, y});
  note(InputEvent::Kind::Drag, path, x, y);
  return true;
}

bool PlayerInputs::endDrag(const std::string& path) {
  // A joystick hidden while held is still let go of.
  GameObject* o = session_.object(path);
  // This looks the joystick up directly, because joystick() would return null for a hidden one and
  // the drag would stay held.
  Joystick* j = o ? o->getComponent<Joystick>() : nullptr;
  if (!j) return false;
  j->endDrag();
  note(InputEvent::Kind::DragEnd, path);
  return true;
}

// The flag holds for this one event: it picks the in-frame branches of stick() and back() and is
// copied into the log by note(). `e.frame` is not looked at, so the caller must apply the event at
// the right frame.
bool PlayerInputs::apply(const InputEvent& e) {
  inFrame_ = e.inFrame;
  bool done = applyKind(e);
  inFrame_ = false;
  return done;
}

// Stick, Back and FocusLost report true even when they had no effect, such as steering that did
// not change. The other kinds pass on whether the input was accepted.
bool PlayerInputs::applyKind(const InputEvent& e) {
  switch (e.kind) {
    case InputEvent::Kind::Stick:
      stick(e.x, e.y);
      return true;
    case InputEvent::Kind::Press:
      return press(e.path);
    case InputEvent::Kind::Release:
      return release(e.path);
    case InputEvent::Kind::Click:
      return click(e.path);
    case InputEvent::Kind::Toggle:
      return toggle(e.path, e.x != 0);
    case InputEvent::Kind::Back:
      back();
      return true;
    case InputEvent::Kind::FocusLost:
      focusLost();
      return true;
    case InputEvent::Kind::CloseAd:
      return closeAd();
    case InputEvent::Kind::Drag:
      return drag(e.path, e.x, e.y);
    case InputEvent::Kind::DragEnd:
      return endDrag(e.path);
  }
  // Reached by a value outside the enum, such as 0, since the kinds start at 1.
  return false;
}

}  // namespace ld
