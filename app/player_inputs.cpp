// The player's inputs through the session (see player_inputs.h).
#include "app/player_inputs.h"

#include "app/session.h"
#include "platform/ads.h"

namespace ld {

// Passes player input on to the session, its runtime or the ad overlay, then notes what was
// accepted under the current frame number. Refused input returns false and leaves no event, and
// without a log input still acts but is not noted. The noted events can be fed back through apply,
// which uses the same methods as live input.
void PlayerInputs::note(InputEvent::Kind kind, std::string_view path, float x, float y) {
  if (log) log->push_back(InputEvent{frame, kind, std::string(path), x, y});
}

void PlayerInputs::stick(float h, float v) {
  // Repeats are dropped: holding (1, 0) over 60 calls notes one event, not 60.
  if (h == x_ && v == y_) return;
  x_ = h, y_ = v;
  session_.stick(h, v);
  note(InputEvent::Kind::Stick, {}, h, v);
}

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
  // The state travels in x as 1 or 0; apply reads it back with x != 0.
  note(InputEvent::Kind::Toggle, path, on ? 1.0f : 0.0f);
  return true;
}

void PlayerInputs::back() {
  session_.back();
  note(InputEvent::Kind::Back);
}

void PlayerInputs::focusLost() {
  // rt() dereferences the runtime pointer, so it must not be reached before start.
  if (!session_.started()) return;
  session_.rt().onFocusLost();
  note(InputEvent::Kind::FocusLost);
}

bool PlayerInputs::closeAd() {
  if (!ads::Overlay::closeAvailable()) return false;
  ads::Overlay::close();
  note(InputEvent::Kind::CloseAd);
  return true;
}

bool PlayerInputs::apply(const InputEvent& e) {
  switch (e.kind) {
    case InputEvent::Kind::Stick: stick(e.x, e.y); return true;
    case InputEvent::Kind::Press: return press(e.path);
    case InputEvent::Kind::Release: return release(e.path);
    case InputEvent::Kind::Click: return click(e.path);
    case InputEvent::Kind::Toggle: return toggle(e.path, e.x != 0);
    case InputEvent::Kind::Back: back(); return true;
    case InputEvent::Kind::FocusLost: focusLost(); return true;
    case InputEvent::Kind::CloseAd: return closeAd();
  }
  // Reached only by a kind that matches none of the cases.
  return false;
}

}  // namespace ld
