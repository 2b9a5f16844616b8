#pragma once
// Where UI rectangles land on the logical screen. Pure arithmetic, no SDL, so the tests can check
// it without a display.
#include "platform/math.h"

namespace ld {
class UIRect;
}

namespace ld::sdl {

/// The design screen: the size scenes are laid out for, and the least the logical screen shows.
constexpr float kLogicalWidth = 1920, kLogicalHeight = 1080;

/// A rectangle in UI space: `x`, `y` its bottom-left corner, y pointing up (as anchors do).
struct UiBox {
  float x = 0, y = 0, w = 0, h = 0;  ///< the corner and size, in pixels
  /// The design screen at the origin.
  static constexpr UiBox screen() { return {0, 0, kLogicalWidth, kLogicalHeight}; }
  /// The middle of the box.
  Vec2 centre() const { return {x + w * 0.5f, y + h * 0.5f}; }
  /// Whether a UI-space point lies inside (edges included).
  bool contains(Vec2 p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
  /// The same box scaled by `s` about its centre.
  UiBox scaledAboutCentre(float s) const;
};

/// Room the system keeps at each edge of the screen (a notch, rounded corners, a gesture bar).
struct Insets {
  float left = 0, top = 0, right = 0, bottom = 0;  ///< pixels kept clear at each edge
};

/// The logical screen of a frame: the design screen widened (or heightened) to the window's shape,
/// so the picture fills the window edge to edge. The design screen sits in its middle; the safe
/// area is what the system's insets leave free. Units are logical pixels; y points up.
struct ScreenLayout {
  float width = kLogicalWidth, height = kLogicalHeight;  ///< the logical screen's size
  Insets safe;                                           ///< logical pixels at each edge
  Vec2 perUnit{1, 1};  ///< logical pixels per window unit (the mouse reports window units)

  /// Fits a window whose drawable is `pixelW` x `pixelH` and whose events come in `unitW` x `unitH`
  /// window units; `insets` are in window units. Degenerate sizes give the design screen; insets
  /// that are negative or not finite count as 0, and each is held under 40% of its side.
  static ScreenLayout Fit(float pixelW, float pixelH, float unitW, float unitH, Insets insets = {});

  /// The whole logical screen.
  UiBox whole() const { return {0, 0, width, height}; }
  /// The design screen, centred.
  UiBox design() const {
    return {(width - kLogicalWidth) * 0.5f, (height - kLogicalHeight) * 0.5f, kLogicalWidth, kLogicalHeight};
  }
  /// The screen less the insets.
  UiBox safeArea() const {
    return {safe.left, safe.bottom, width - safe.left - safe.right, height - safe.top - safe.bottom};
  }
  /// A point in logical screen pixels (y down) in UI space (y up).
  Vec2 toUi(Vec2 p) const { return {p.x, height - p.y}; }
  /// A UI-space point in logical screen pixels (y down).
  Vec2 toScreen(Vec2 p) const { return {p.x, height - p.y}; }
};

/// Places a rect inside `parent`: the anchor point of the parent plus `offset` holds the rect's
/// pivot; `scale` (the object's world scale) multiplies the size about that pivot, so a bar with
/// a left pivot shrinks toward its left end.
UiBox LayoutBox(const UiBox& parent, Vec2 anchor, Vec2 pivot, Vec2 offset, Vec2 size, Vec2 scale);

/// LayoutBox for a UIRect component inside `parent`, or inside the screen or its safe area when
/// the rect's frame says so; a filling rect is its frame.
UiBox LayoutBox(const UiBox& parent, const UIRect& rect, Vec2 scale, const ScreenLayout& screen = {});

}  // namespace ld::sdl
