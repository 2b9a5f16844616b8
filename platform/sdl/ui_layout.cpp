// Anchor and pivot arithmetic of the UI, and the logical screen fitted to the window.
#include "platform/sdl/ui_layout.h"

#include <algorithm>
#include <cmath>

#include "platform/ui.h"

namespace ld::sdl {
namespace {

// An inset larger than this share of its side would leave no room to play in.
constexpr float kMaxInsetShare = 0.4f;

float Inset(float units, float logicalPerUnit, float side) {
  if (!std::isfinite(units) || units <= 0) return 0;
  return std::min(units * logicalPerUnit, side * kMaxInsetShare);
}

bool Usable(float v) { return std::isfinite(v) && v >= 1; }

}  // namespace

UiBox UiBox::scaledAboutCentre(float s) const {
  Vec2 c = centre();
  return {c.x - w * s * 0.5f, c.y - h * s * 0.5f, w * s, h * s};
}

ScreenLayout ScreenLayout::Fit(float pixelW, float pixelH, float unitW, float unitH, Insets insets) {
  ScreenLayout s;
  if (!Usable(pixelW) || !Usable(pixelH)) return s;
  // One axis keeps the design size, the other grows to the window's shape: the design screen
  // always fits whole, and nothing is cropped or barred.
  float aspect = pixelW / pixelH;
  if (aspect >= kLogicalWidth / kLogicalHeight) s.width = kLogicalHeight * aspect;
  else s.height = kLogicalWidth / aspect;
  if (!Usable(unitW) || !Usable(unitH)) return s;
  s.perUnit = {s.width / unitW, s.height / unitH};
  s.safe = {Inset(insets.left, s.perUnit.x, s.width), Inset(insets.top, s.perUnit.y, s.height),
            Inset(insets.right, s.perUnit.x, s.width), Inset(insets.bottom, s.perUnit.y, s.height)};
  return s;
}

UiBox LayoutBox(const UiBox& parent, Vec2 anchor, Vec2 pivot, Vec2 offset, Vec2 size, Vec2 scale) {
  float w = size.x * scale.x, h = size.y * scale.y;
  float ax = parent.x + anchor.x * parent.w + offset.x;
  float ay = parent.y + anchor.y * parent.h + offset.y;
  return {ax - pivot.x * w, ay - pivot.y * h, w, h};
}

UiBox LayoutBox(const UiBox& parent, const UIRect& rect, Vec2 scale, const ScreenLayout& screen) {
  const UiBox frame = rect.frame == "screen" ? screen.whole()
                      : rect.frame == "safe" ? screen.safeArea()
                                             : parent;
  if (rect.fill) return frame;
  return LayoutBox(frame, rect.anchor, rect.pivot, rect.offset, rect.size, scale);
}

}  // namespace ld::sdl
