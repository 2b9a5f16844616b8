// The UI: widgets laid out by anchors on the logical screen, drawn in hierarchy order.
#include <cmath>

#include "platform/object.h"
#include "platform/render.h"
#include "platform/runtime.h"
#include "platform/scene.h"
#include "platform/sdl/looks.h"
#include "platform/sdl/pictograms.h"
#include "platform/sdl/scene_painter.h"
#include "platform/ui.h"

namespace ld::sdl {
namespace {

constexpr float kTau = 6.2831853f;

// An image at least this opaque hides what lies under it from the pointer, when it is a
// backdrop or a panel.
constexpr float kOpaqueAlpha = 0.3f;

// A backdrop is large: it stops pointers reaching anything drawn before it.
bool IsBackdrop(const UiBox& b) { return b.w * b.h >= kLogicalWidth * kLogicalHeight * 0.4f; }

// A panel holds controls of its own: it takes the pointer over all of its area, so a tap on its
// empty part never reaches a control of a panel drawn beneath it.
bool HoldsControls(const GameObject& o) {
  for (const GameObject* ch : o.children()) {
    if (!ch->activeSelf()) continue;
    if (ch->getComponent<Button>() || ch->getComponent<Toggle>() || HoldsControls(*ch)) return true;
  }
  return false;
}

Joystick* JoystickNear(GameObject& o) {
  GameObject* g = &o;
  for (int i = 0; i < 3 && g; ++i, g = g->parent())
    if (auto* j = g->getComponent<Joystick>()) return j;
  return nullptr;
}

}  // namespace

void ScenePainter::drawUi(Runtime& rt) {
  hits_.clear();
  for (GameObject* o : rt.scene().objects())
    if (!o->parent()) drawUiObject(*o, screen_.design(), 1.0f, 1.0f);
}

void ScenePainter::drawUiObject(GameObject& o, const UiBox& parent, float alpha, float scale) {
  if (!o.activeSelf()) return;
  UiBox box = parent;
  auto* rect = o.getComponent<UIRect>();
  if (rect) {
    Vec3 s = o.transform().lossyScale();
    box = LayoutBox(parent, *rect, {s.x, s.y}, screen_);
    // Tweens pass down: a banner's label grows and fades with its banner.
    if (auto* an = o.getComponent<Animator>()) tween(*an, scale, alpha);
    box = box.scaledAboutCentre(scale);
    if (alpha > 0.001f) {
      if (auto* img = o.getComponent<Image>(); img && img->enabled()) drawImage(*img, o, box, alpha);
      if (auto* tg = o.getComponent<Toggle>(); tg && tg->enabled()) drawToggle(*tg, o, box, alpha);
      if (auto* tx = o.getComponent<Text>(); tx && tx->enabled() && !tx->text.empty()) {
        float fs = tx->fontSize * std::fabs(o.transform().lossyScale().y);
        if (const auto* label = text_.get(tx, tx->text, int(std::lround(fs)), frame_)) {
          float k = fs / float(label->size) * scale;
          float w = float(label->w) * k, h = float(label->h) * k;
          float x = tx->align == "left"    ? box.x
                    : tx->align == "right" ? box.x + box.w - w
                                           : box.x + (box.w - w) * 0.5f;
          float yTop = screen_.height - (box.y + box.h * 0.5f) - h * 0.5f;
          Color c = tx->color;
          c.a *= alpha;
          // A dark halo around the letters, which no background colour can swallow, and their
          // shadow: made once into a texture of their own, as the label is.
          SDL_Texture* halo = nullptr;
          if (tx->outline > 0) {
            cv_.flush();
            halo = text_.halo(*label, std::max(1, int(std::lround(tx->outline * float(label->size) / fs))));
          }
          if (halo) {
            const float pad = float(label->haloPad) * k;
            cv_.texture(halo, SDL_FRect{x - pad, yTop - pad, w + pad * 2, h + pad * 2}, Color{1, 1, 1, c.a});
          } else {
            if (tx->outline > 0) {
              float o = tx->outline * scale;
              Color dark{0.02f, 0.02f, 0.06f, c.a * 0.85f};
              for (int i = 0; i < 8; ++i) {
                float ang = kTau * float(i) / 8.0f;
                cv_.texture(label->texture, SDL_FRect{x + std::cos(ang) * o, yTop + std::sin(ang) * o, w, h},
                            dark);
              }
            }
            cv_.texture(label->texture, SDL_FRect{x + 2, yTop + 3, w, h}, Color{0, 0, 0, c.a * 0.45f});
          }
          cv_.texture(label->texture, SDL_FRect{x, yTop, w, h}, c);
        }
      }
    }
    HitItem hit{&o, box, o.getComponent<Button>(), o.getComponent<Toggle>(), o.getComponent<Joystick>()};
    if (hit.button || hit.toggle || hit.joystick) {
      hits_.push_back(hit);
    } else if (auto* img = o.getComponent<Image>(); img && img->enabled() &&
                                                    img->color.a * alpha >= kOpaqueAlpha &&
                                                    (IsBackdrop(box) || HoldsControls(o))) {
      hit.blocks = true;
      hits_.push_back(hit);
    }
  }
  // A pressed button's label darkens with it.
  if (auto* btn = o.getComponent<Button>(); btn && btn->held && btn->interactable) alpha *= 0.7f;
  for (GameObject* ch : o.children()) drawUiObject(*ch, box, alpha, scale);
}

void ScenePainter::drawImage(const Image& img, GameObject& o, const UiBox& b0, float alpha) {
  Color col = img.color;
  col.a *= alpha;
  UiBox b = b0;
  if (auto* btn = o.getComponent<Button>()) {
    if (!btn->interactable) col.a *= 0.45f;
    else if (btn->held) {
      // Pressed: it sinks and darkens under the finger.
      b = b.scaledAboutCentre(0.93f);
      col = Darken(col, 0.3f);
    } else if (btn == hovered_) col = Lighten(col, 0.15f);
  }
  if (col.a <= 0.002f || b.w <= 0 || b.h <= 0) return;
  const std::string& shape = img.shape;
  float x = b.x, y = screen_.height - b.y - b.h, w = b.w, h = b.h;
  Vec2 c{x + w * 0.5f, y + h * 0.5f};
  float r = std::min(w, h) * 0.5f;

  if (shape == "joyback" || shape == "joyknob") {
    // The stick shows where the finger holds it; a floating stick moves to the finger.
    Joystick* js = JoystickNear(o);
    if (js && js->kind == "floating" && js->dragging()) c = screen_.toScreen(js->floatingCentre);
    if (shape == "joyknob" && js) {
      auto it = knobs_.find(js);
      // Without a finger on it the knob shows the keyboard or gamepad steering.
      Vec2 off = it != knobs_.end() ? it->second
                 : js->dragging()   ? js->dragValue() * js->radius
                                    : js->Direction() * js->radius;
      float len = off.length();
      if (len > js->radius && len > 0) off = off * (js->radius / len);
      c += Vec2{off.x, -off.y};
    }
    if (shape == "joyback") {
      cv_.normal();
      cv_.disc(c, r, col.withAlpha(col.a * 0.10f), col.withAlpha(col.a * 0.22f));
      cv_.ring(c, r * 0.94f, r, col.withAlpha(col.a * 0.7f));
      cv_.ring(c, r * 0.45f, r * 0.47f, col.withAlpha(col.a * 0.25f));
    } else {
      cv_.glow(c, r * 1.8f, col.withAlpha(col.a * 0.35f));
      cv_.normal();
      cv_.disc(c, r, Lighten(col, 0.5f), col.withAlpha(col.a * 0.85f));
      cv_.ring(c, r * 0.9f, r, Lighten(col, 0.7f));
    }
    return;
  }
  if (shape.rfind("icon:", 0) == 0) {
    drawIcon(std::string_view(shape).substr(5), b, col);
    return;
  }
  cv_.normal();
  if (shape == "rect") {
    cv_.rect(x, y, w, h, col);
  } else if (shape == "circle") {
    cv_.disc(c, r, Lighten(col, 0.15f), col);
  } else if (shape == "ring") {
    cv_.ring(c, r * 0.86f, r, col);
  } else if (shape == "bar") {
    float rad = h * 0.5f;
    cv_.glowStreak(c, {1, 0}, w * 0.5f + h, h * 1.4f, col.withAlpha(col.a * 0.2f));
    cv_.normal();
    cv_.roundRect(x, y, w, h, rad, col);
    cv_.roundRect(x + rad * 0.4f, y + h * 0.12f, std::max(0.0f, w - rad * 0.8f), h * 0.3f, h * 0.15f,
                  Lighten(col, 0.6f).withAlpha(col.a * 0.45f));
  } else if (shape == "vignette") {
    // The box's rim in the colour, fading to nothing a sixth of the way in.
    float t = std::min(w, h) * 0.16f;
    Color clear = col.withAlpha(0);
    Vec2 o0{x, y}, o1{x + w, y}, o2{x + w, y + h}, o3{x, y + h};
    Vec2 i0{x + t, y + t}, i1{x + w - t, y + t}, i2{x + w - t, y + h - t}, i3{x + t, y + h - t};
    cv_.quad(o0, o1, i1, i0, col, col, clear, clear);
    cv_.quad(o1, o2, i2, i1, col, col, clear, clear);
    cv_.quad(o2, o3, i3, i2, col, col, clear, clear);
    cv_.quad(o3, o0, i0, i3, col, col, clear, clear);
  } else if (shape == "glow") {
    cv_.glow(c, std::max(w, h) * 0.5f, col);
  } else if (shape == "star") {
    Vec2 pts[10];
    for (int i = 0; i < 10; ++i) {
      float a = kTau * float(i) / 10 - kTau / 4;
      float rr = (i % 2 == 0) ? r : r * 0.45f;
      pts[i] = {c.x + std::cos(a) * rr, c.y + std::sin(a) * rr};
    }
    cv_.fan(c, pts, 10, Lighten(col, 0.4f), col);
  } else {
    // "round" and unknown looks: a soft panel with a faint rim.
    float rad = std::min(28.0f, std::min(w, h) * 0.25f);
    cv_.roundRect(x, y, w, h, rad, col);
    if (w > 24 && h > 24)
      cv_.roundRectOutline(x, y, w, h, rad, 2.0f, Lighten(col, 0.35f).withAlpha(col.a * 0.6f));
  }
}

void ScenePainter::drawToggle(const Toggle& t, GameObject& o, const UiBox& b, float alpha) {
  // A toggle drawn as an icon shows "off" by dimming it and striking it through.
  if (auto* img = o.getComponent<Image>(); img && img->shape.rfind("icon:", 0) == 0) {
    if (!t.isOn()) {
      float s = std::min(b.w, b.h) * 0.36f;
      Vec2 c = screen_.toScreen(b.centre());
      cv_.normal();
      cv_.line(c + Vec2{-s, -s}, c + Vec2{s, s}, std::max(3.0f, s * 0.16f),
               Color{1.0f, 0.35f, 0.35f, 0.9f * alpha});
    }
    return;
  }
  float h = std::min(b.h, b.w / 1.9f) * 0.8f, w = h * 1.9f;
  float x = b.x + (b.w - w) * 0.5f, y = screen_.height - b.y - b.h * 0.5f - h * 0.5f;
  Color track = t.isOn() ? Color{0.2f, 0.78f, 0.9f, 0.95f * alpha} : Color{0.28f, 0.3f, 0.4f, 0.9f * alpha};
  cv_.normal();
  cv_.roundRect(x, y, w, h, h * 0.5f, track);
  float kr = h * 0.4f;
  Vec2 knob{t.isOn() ? x + w - h * 0.5f : x + h * 0.5f, y + h * 0.5f};
  if (t.isOn()) cv_.glow(knob, kr * 2.2f, Color{0.4f, 0.9f, 1.0f, 0.35f * alpha});
  cv_.normal();
  cv_.disc(knob, kr, Color{1, 1, 1, alpha}, Color{0.85f, 0.88f, 0.95f, alpha});
}

void ScenePainter::drawIcon(std::string_view name, const UiBox& b, Color col) {
  DrawPictogram(cv_, name, screen_.toScreen(b.centre()), std::min(b.w, b.h) * 0.5f, col);
}

}  // namespace ld::sdl
