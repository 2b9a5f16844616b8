// Pointers, keys and game controllers.
#include "platform/sdl/input_router.h"

#include <algorithm>
#include <cmath>

#include "platform/ads.h"
#include "platform/object.h"
#include "platform/os.h"
#include "platform/runtime.h"
#include "platform/scene.h"
#include "platform/sdl/overlay_painter.h"
#include "platform/sdl/scene_painter.h"
#include "platform/ui.h"

namespace ld::sdl {
namespace {

constexpr float kPadDeadZone = 0.2f;
constexpr float kBannerNoticeSeconds = 2.5f;

// The last one in scene order: a panel opened over another (the pause menu over the run) comes
// later, so its button takes the key from the one it covers.
Button* FindKeyButton(Scene& s, const char* key) {
  Button* found = nullptr;
  for (GameObject* o : s.objects()) {
    if (!o->activeInHierarchy()) continue;
    if (auto* b = o->getComponent<Button>(); b && b->enabled() && b->interactable && b->key == key) found = b;
  }
  return found;
}

}  // namespace

InputRouter::InputRouter(ScenePainter& painter, OverlayPainter* overlay)
    : painter_(painter), overlay_(overlay) {
  pointers_.reserve(10);
}

InputRouter::~InputRouter() {
  for (auto* p : pads_) SDL_GameControllerClose(p);
}

Vec2 InputRouter::fingerToUi(const SDL_TouchFingerEvent& f) const {
  const ScreenLayout& s = painter_.screen();
  return s.toUi({f.x * s.width, f.y * s.height});
}

Vec2 InputRouter::mouseToUi(int x, int y) const {
  const ScreenLayout& s = painter_.screen();
  return s.toUi({float(x) * s.perUnit.x, float(y) * s.perUnit.y});
}

void InputRouter::forgetIfSceneChanged(Runtime& rt) {
  Scene* s = rt.hasScene() ? &rt.scene() : nullptr;
  if (s == scene_) return;
  // The widgets held belonged to the old scene and are gone with it.
  scene_ = s;
  pointers_.clear();
  spaceHeld_ = nullptr;
}

void InputRouter::beginFrame(Runtime& rt) {
  forgetIfSceneChanged(rt);
  // One-frame keys are cleared only if we set them, so other input sources keep theirs.
  if (wroteBack_) rt.input().backDown = false;
  if (wrotePause_) rt.input().pauseDown = false;
  wroteBack_ = wrotePause_ = false;
  adThisFrame_ = false;
  underAd();
}

bool InputRouter::underAd() {
  if (ads::Overlay::active()) {
    // What was held when the ad came up would stay held under it: its "up" goes to the ad.
    if (!adCovered_) {
      releaseAll();
      painter_.setHovered(nullptr);
      closeHeld_ = false;
    }
    adCovered_ = adThisFrame_ = true;
  } else {
    adCovered_ = false;
    closeHeld_ = false;
  }
  // An ad closed by this frame's events keeps the rest of them: they were meant for the ad.
  return adThisFrame_;
}

void InputRouter::handleUnderAd(const SDL_Event& e) {
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
      if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
        adPointerDown(kMouseId, mouseToUi(e.button.x, e.button.y));
      break;
    case SDL_MOUSEBUTTONUP:
      if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
        adPointerUp(kMouseId, mouseToUi(e.button.x, e.button.y));
      break;
    case SDL_MOUSEMOTION:
      if (e.motion.which != SDL_TOUCH_MOUSEID) adHover(mouseToUi(e.motion.x, e.motion.y));
      break;
    case SDL_FINGERDOWN:
      adPointerDown(e.tfinger.fingerId, fingerToUi(e.tfinger));
      break;
    case SDL_FINGERUP:
      adPointerUp(e.tfinger.fingerId, fingerToUi(e.tfinger));
      break;
    case SDL_KEYDOWN:
      // The back key closes the ad when it may be closed, and never also reaches the game.
      if (!e.key.repeat && (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK))
        ads::Overlay::close();
      break;
    case SDL_CONTROLLERBUTTONDOWN:
      if (e.cbutton.button == SDL_CONTROLLER_BUTTON_B) ads::Overlay::close();
      break;
    default:
      break;
  }
}

void InputRouter::adPointerDown(SDL_FingerID id, Vec2 ui) {
  if (closeHeld_ || !ads::Overlay::closeAvailable() || !AdCloseButtonBox(painter_.screen()).contains(ui))
    return;
  closeHeld_ = true;
  closePointer_ = id;
  if (overlay_) overlay_->setCloseLook(true, true);
}

void InputRouter::adPointerUp(SDL_FingerID id, Vec2 ui) {
  if (!closeHeld_ || id != closePointer_) return;
  closeHeld_ = false;
  bool over = AdCloseButtonBox(painter_.screen()).contains(ui);
  if (overlay_) overlay_->setCloseLook(over && id == kMouseId, false);
  // Like a button: it closes only when let go over it.
  if (over) ads::Overlay::close();
}

void InputRouter::adHover(Vec2 ui) {
  if (overlay_) overlay_->setCloseLook(AdCloseButtonBox(painter_.screen()).contains(ui), closeHeld_);
}

void InputRouter::releaseAll() {
  for (auto& p : pointers_) {
    if (p.joystick) {
      p.joystick->endDrag();
      painter_.setKnob(p.joystick, {});
    }
    if (p.button) p.button->release();
  }
  pointers_.clear();
  if (spaceHeld_) spaceHeld_->release();
  spaceHeld_ = nullptr;
  left_ = right_ = up_ = down_ = false;
}

void InputRouter::pointerDown(SDL_FingerID id, Vec2 ui) {
  if (!scene_) return;
  pointerUp(id, ui);  // a lost "up" must not leave a widget held twice
  // The banner lies over the scene: a tap on it is the banner's, not the widget's beneath.
  if (overlay_)
    if (const UiBox* banner = overlay_->bannerBox(); banner && banner->contains(ui)) {
      const std::string& says = CurrentOverlayContent().bannerTapNotice;
      if (!says.empty()) os::Notice::show(says, kBannerNoticeSeconds);
      return;
    }
  const auto& hits = painter_.hitItems();
  for (auto it = hits.rbegin(); it != hits.rend(); ++it) {
    if (!it->box.contains(ui)) continue;
    if (it->blocks) return;
    Pointer p;
    p.id = id;
    p.box = it->box;
    if (it->joystick && it->joystick->enabled()) {
      p.joystick = it->joystick;
      bool floating = p.joystick->kind == "floating";
      p.centre = floating ? ui : it->box.centre();
      if (floating) p.joystick->floatingCentre = ui;
      p.joystick->setDrag(ui - p.centre);
      painter_.setKnob(p.joystick, ui - p.centre);
    } else if (it->button && it->button->enabled()) {
      if (!it->button->interactable) return;
      p.button = it->button;
      p.button->press();
    } else if (it->toggle && it->toggle->enabled()) {
      p.toggle = it->toggle;
    } else {
      continue;
    }
    pointers_.push_back(p);
    return;
  }
}

void InputRouter::pointerMove(SDL_FingerID id, Vec2 ui) {
  for (auto& p : pointers_)
    if (p.id == id && p.joystick) {
      p.joystick->setDrag(ui - p.centre);
      painter_.setKnob(p.joystick, ui - p.centre);
    }
}

void InputRouter::pointerUp(SDL_FingerID id, Vec2 ui) {
  auto it = std::find_if(pointers_.begin(), pointers_.end(), [&](const Pointer& p) { return p.id == id; });
  if (it == pointers_.end()) return;
  Pointer p = *it;
  pointers_.erase(it);
  if (p.joystick) {
    p.joystick->endDrag();
    painter_.setKnob(p.joystick, {});
  }
  if (p.button) {
    p.button->release();
    if (p.box.contains(ui) && p.button->interactable) p.button->click();
  }
  if (p.toggle && p.box.contains(ui)) p.toggle->toggle();
}

void InputRouter::hover(Vec2 ui) {
  if (overlay_)
    if (const UiBox* banner = overlay_->bannerBox(); banner && banner->contains(ui))
      return painter_.setHovered(nullptr);
  const auto& hits = painter_.hitItems();
  for (auto it = hits.rbegin(); it != hits.rend(); ++it) {
    if (!it->box.contains(ui)) continue;
    if (it->blocks) break;
    if (it->button) return painter_.setHovered(it->button);
  }
  painter_.setHovered(nullptr);
}

void InputRouter::keyButton(Runtime& rt, const char* key, bool down, bool clickOnly) {
  if (!scene_) return;
  if (clickOnly) {
    if (down)
      if (Button* b = FindKeyButton(*scene_, key)) b->click();
    return;
  }
  if (down) {
    if (spaceHeld_) return;  // key repeat, or a second source of the same key
    spaceHeld_ = FindKeyButton(*scene_, key);
    if (spaceHeld_) spaceHeld_->press();
  } else if (spaceHeld_) {
    spaceHeld_->release();
    spaceHeld_ = nullptr;
  }
  (void)rt;
}

void InputRouter::handle(const SDL_Event& e, Runtime& rt) {
  forgetIfSceneChanged(rt);
  bool pads = e.type == SDL_CONTROLLERDEVICEADDED || e.type == SDL_CONTROLLERDEVICEREMOVED;
  if (!pads && underAd()) return handleUnderAd(e);
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
      if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
        pointerDown(kMouseId, mouseToUi(e.button.x, e.button.y));
      break;
    case SDL_MOUSEBUTTONUP:
      if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
        pointerUp(kMouseId, mouseToUi(e.button.x, e.button.y));
      break;
    case SDL_MOUSEMOTION:
      if (e.motion.which != SDL_TOUCH_MOUSEID) {
        Vec2 ui = mouseToUi(e.motion.x, e.motion.y);
        pointerMove(kMouseId, ui);
        hover(ui);
      }
      break;
    case SDL_FINGERDOWN:
      pointerDown(e.tfinger.fingerId, fingerToUi(e.tfinger));
      break;
    case SDL_FINGERMOTION:
      pointerMove(e.tfinger.fingerId, fingerToUi(e.tfinger));
      break;
    case SDL_FINGERUP:
      pointerUp(e.tfinger.fingerId, fingerToUi(e.tfinger));
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      bool down = e.type == SDL_KEYDOWN;
      switch (e.key.keysym.sym) {
        case SDLK_a:
        case SDLK_LEFT:
          left_ = down;
          break;
        case SDLK_d:
        case SDLK_RIGHT:
          right_ = down;
          break;
        case SDLK_w:
        case SDLK_UP:
          up_ = down;
          break;
        case SDLK_s:
        case SDLK_DOWN:
          down_ = down;
          break;
        case SDLK_SPACE:
          if (!e.key.repeat) keyButton(rt, "space", down, false);
          break;
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
          if (down && !e.key.repeat) rt.input().backDown = wroteBack_ = true;
          break;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
          // Alt+Enter is the fullscreen switch, not a confirmation.
          if (down && !e.key.repeat && !(e.key.keysym.mod & KMOD_ALT)) keyButton(rt, "return", true, true);
          break;
        case SDLK_p:
          if (down && !e.key.repeat) {
            rt.input().pauseDown = wrotePause_ = true;
            keyButton(rt, "p", true, true);
          }
          break;
        default:
          break;
      }
      break;
    }
    case SDL_CONTROLLERDEVICEADDED:
      if (SDL_GameController* c = SDL_GameControllerOpen(e.cdevice.which)) pads_.push_back(c);
      break;
    case SDL_CONTROLLERDEVICEREMOVED:
      std::erase_if(pads_, [&](SDL_GameController* c) {
        if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c)) != e.cdevice.which) return false;
        SDL_GameControllerClose(c);
        return true;
      });
      break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
      switch (e.cbutton.button) {
        case SDL_CONTROLLER_BUTTON_A:
          // A works the power in a run and confirms elsewhere (the menu's Play).
          if (down && !spaceHeld_ && scene_ && !FindKeyButton(*scene_, "space"))
            keyButton(rt, "return", true, true);
          else keyButton(rt, "space", down, false);
          break;
        case SDL_CONTROLLER_BUTTON_START:
          if (down) {
            rt.input().pauseDown = wrotePause_ = true;
            keyButton(rt, "p", true, true);
          }
          break;
        case SDL_CONTROLLER_BUTTON_B:
          if (down) rt.input().backDown = wroteBack_ = true;
          break;
        default:
          break;
      }
      break;
    }
    default:
      break;
  }
}

Vec2 InputRouter::gamepadStick() const {
  for (auto* c : pads_) {
    Vec2 v{SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_LEFTX) / 32767.0f,
           -SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_LEFTY) / 32767.0f};
    float m = v.length();
    if (m <= kPadDeadZone) continue;
    // Rescaled past the dead zone so the stick starts from zero and reaches one at the rim.
    float k = std::min(1.0f, (m - kPadDeadZone) / (1 - kPadDeadZone));
    return v / m * k;
  }
  return {};
}

void InputRouter::endFrame(Runtime& rt) {
  Vec2 keys{float(right_) - float(left_), float(up_) - float(down_)};
  Vec2 stick = underAd() ? Vec2{} : gamepadStick();
  if (stick == Vec2{}) stick = keys.normalized();
  // Written only on change, so a script or replay steering the same runtime is not overwritten.
  if (!(stick == lastStick_)) {
    rt.input().stick = stick;
    lastStick_ = stick;
  }
}

}  // namespace ld::sdl
