// Anchor and pivot arithmetic of the UI.
#include "platform/sdl/ui_layout.h"

#include "platform/ui.h"

namespace ld::sdl {

UiBox UiBox::scaledAboutCentre(float s) const {
  Vec2 c = centre();
  return {c.x - w * s * 0.5f, c.y - h * s * 0.5f, w * s, h * s};
}

UiBox LayoutBox(const UiBox& parent, Vec2 anchor, Vec2 pivot, Vec2 offset, Vec2 size, Vec2 scale) {
  float w = size.x * scale.x, h = size.y * scale.y;
  float ax = parent.x + anchor.x * parent.w + offset.x;
  float ay = parent.y + anchor.y * parent.h + offset.y;
  return {ax - pivot.x * w, ay - pivot.y * h, w, h};
}

UiBox LayoutBox(const UiBox& parent, const UIRect& rect, Vec2 scale) {
  return LayoutBox(parent, rect.anchor, rect.pivot, rect.offset, rect.size, scale);
}

}  // namespace ld::sdl
