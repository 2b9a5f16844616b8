#pragma once
// Where UI rectangles land on the 1920x1080 logical screen. Pure arithmetic, no SDL, so the
// tests can check it without a display.
#include "platform/math.h"

namespace ld {
class UIRect;
}

namespace ld::sdl {

/// The logical screen the UI is laid out on.
constexpr float kLogicalWidth = 1920, kLogicalHeight = 1080;

/// A rectangle in UI space: `x`, `y` its bottom-left corner, y pointing up (as anchors do).
struct UiBox {
  float x = 0, y = 0, w = 0, h = 0;
  /// The whole logical screen.
  static constexpr UiBox screen() { return {0, 0, kLogicalWidth, kLogicalHeight}; }
  Vec2 centre() const { return {x + w * 0.5f, y + h * 0.5f}; }
  /// Whether a UI-space point lies inside (edges included).
  bool contains(Vec2 p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
  /// The same box scaled by `s` about its centre.
  UiBox scaledAboutCentre(float s) const;
};

/// Places a rect inside `parent`: the anchor point of the parent plus `offset` holds the rect's
/// pivot; `scale` (the object's world scale) multiplies the size about that pivot, so a bar with
/// a left pivot shrinks toward its left end.
UiBox LayoutBox(const UiBox& parent, Vec2 anchor, Vec2 pivot, Vec2 offset, Vec2 size, Vec2 scale);

/// LayoutBox for a UIRect component.
UiBox LayoutBox(const UiBox& parent, const UIRect& rect, Vec2 scale);

/// Converts a point in logical screen pixels (y down) to UI space (y up), and back.
constexpr Vec2 ScreenToUi(Vec2 p) { return {p.x, kLogicalHeight - p.y}; }
constexpr Vec2 UiToScreen(Vec2 p) { return {p.x, kLogicalHeight - p.y}; }

}  // namespace ld::sdl
