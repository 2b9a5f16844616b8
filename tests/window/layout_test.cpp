// UI placement on the logical screen: anchors, pivots, offsets and scale.
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "platform/sdl/ui_layout.h"
#include "platform/ui.h"

namespace {

using ld::Vec2;
using ld::sdl::LayoutBox;
using ld::sdl::UiBox;

// Boxes are x, y, width, height with y growing upward from the bottom left. The anchor picks a
// point of the parent, the offset moves it, and the box's pivot lands there after scaling.
TEST(UiLayout, AnchorsPivotsAndOffsetsPlaceTheBox) {
  const UiBox screen = UiBox::screen();
  struct Case {
    const char* what;
    Vec2 anchor, pivot, offset, size, scale;
    UiBox want;
  };
  // For the left-pivot bar, x is 0.5 * 1920 - 300 = 660 and the width 600 * 0.25 = 150. Its pivot
  // height is 1080 - 60 = 1020, less half of 40, which gives y = 1000.
  const Case cases[] = {
      {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}, {1, 1}, {860, 490, 200, 100}},
      {"top right corner, inset", {1, 1}, {1, 1}, {-20, -30}, {100, 100}, {1, 1}, {1800, 950, 100, 100}},
      {"bottom left, pivot at its own corner", {0, 0}, {0, 0}, {10, 10}, {50, 40}, {1, 1}, {10, 10, 50, 40}},
      {"a bar shrinks toward its left pivot",
       {0.5f, 1},
       {0, 0.5f},
       {-300, -60},
       {600, 40},
       {0.25f, 1},
       {660, 1000, 150, 40}},
      {"a right-pivot bar shrinks toward the right",
       {1, 0},
       {1, 0},
       {0, 0},
       {400, 20},
       {0.5f, 1},
       {1720, 0, 200, 20}},
      {"zero scale leaves a point at the pivot",
       {0.5f, 0.5f},
       {0, 0.5f},
       {0, 0},
       {400, 20},
       {0, 1},
       {960, 530, 0, 20}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    UiBox b = LayoutBox(screen, c.anchor, c.pivot, c.offset, c.size, c.scale);
    EXPECT_FLOAT_EQ(b.x, c.want.x);
    EXPECT_FLOAT_EQ(b.y, c.want.y);
    EXPECT_FLOAT_EQ(b.w, c.want.w);
    EXPECT_FLOAT_EQ(b.h, c.want.h);
  }
}

TEST(UiLayout, ChildrenAreLaidOutInTheirParentsBox) {
  UiBox panel = LayoutBox(UiBox::screen(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {800, 600}, {1, 1});
  // A close button in the panel's top right corner.
  UiBox close = LayoutBox(panel, {1, 1}, {0.5f, 0.5f}, {0, 0}, {80, 80}, {1, 1});
  // The panel spans 560 to 1360 across and 240 to 840 up, so anchor {1, 1} is the point (1360,
  // 840). The button's middle pivot puts its centre exactly there, half outside the panel.
  EXPECT_FLOAT_EQ(close.centre().x, 1360);
  EXPECT_FLOAT_EQ(close.centre().y, 840);
  // Stretching is by anchors only: the child keeps its own size in a smaller parent.
  UiBox small{0, 0, 10, 10};
  EXPECT_FLOAT_EQ(LayoutBox(small, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {80, 80}, {1, 1}).w, 80);
}

// Screen space has y down and UI space y up, so y becomes height - y: 0 maps to 1080, and 77 goes
// to 1003 and back. A default layout has the design height of 1080.
TEST(UiLayout, ScreenAndUiSpaceFlipVertically) {
  const ld::sdl::ScreenLayout design;
  EXPECT_EQ(design.toUi({100, 0}), (Vec2{100, 1080}));
  EXPECT_EQ(design.toScreen(design.toUi({3, 77})), (Vec2{3, 77}));
  UiBox b{100, 100, 50, 50};
  EXPECT_TRUE(b.contains({100, 150}));  // edges count
  EXPECT_FALSE(b.contains({99.9f, 120}));
  UiBox s = b.scaledAboutCentre(0.5f);
  EXPECT_EQ(s.centre(), b.centre());
  EXPECT_FLOAT_EQ(s.w, 25);
}

}  // namespace

namespace {

using ld::sdl::Insets;
using ld::sdl::ScreenLayout;

TEST(ScreenFit, TheDesignScreenFitsWholeAndOneAxisGrowsToTheWindowsShape) {
  // pw and ph are the drawable size in pixels, uw and uh the same window in its own units. Insets
  // come in window units, while the wanted size and safe insets are in logical units.
  struct Case {
    const char* what;
    float pw, ph, uw, uh;
    Insets insets;
    float wantW, wantH;
    Insets wantSafe;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
  // The smaller of pw / 1920 and ph / 1080 sets the scale, and the other axis grows. At 1024x768
  // that is 0.5333, so the height becomes 768 / 0.5333 = 1440. Insets go from units to pixels and
  // then to logical size: 30 units at two pixels each make 60 at scale 1. The cap is per side, 0.4
  // * 2400 = 960 and 0.4 * 1080 = 432, yet an infinite inset becomes zero, not the cap.
  const Case cases[] = {
      {"16:9 is the design screen", 1920, 1080, 1920, 1080, {}, 1920, 1080, {}},
      {"a small 16:9 window too", 1280, 720, 1280, 720, {}, 1920, 1080, {}},
      {"20:9 is wider", 2400, 1080, 2400, 1080, {}, 2400, 1080, {}},
      {"the phone viewport", 915, 412, 915, 412, {}, 1080 * 915.0f / 412, 1080, {}},
      {"4:3 is taller", 1024, 768, 1024, 768, {}, 1920, 1440, {}},
      {"a notch in window units",
       915,
       412,
       915,
       412,
       {44, 0, 0, 21},
       1080 * 915.0f / 412,
       1080,
       {44 * 1080 / 412.0f, 0, 0, 21 * 1080 / 412.0f}},
      {"a high-density window: units are half the pixels",
       2400,
       1080,
       1200,
       540,
       {30, 0, 30, 0},
       2400,
       1080,
       {60, 0, 60, 0}},
      {"insets past 40% of a side are held there",
       2400,
       1080,
       2400,
       1080,
       {5000, 1000, 0, 0},
       2400,
       1080,
       {960, 432, 0, 0}},
      {"negative and non-finite insets count as none",
       2400,
       1080,
       2400,
       1080,
       {-10, nan, inf, -inf},
       2400,
       1080,
       {0, 0, 0, 0}},
      {"a minimised window gives the design screen", 0, 0, 0, 0, {10, 10, 10, 10}, 1920, 1080, {}},
      {"a window of no height too", 2400, nan, 2400, 1080, {}, 1920, 1080, {}},
      {"unknown window units: no insets", 2400, 1080, 0, 0, {10, 10, 10, 10}, 2400, 1080, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ScreenLayout s = ScreenLayout::Fit(c.pw, c.ph, c.uw, c.uh, c.insets);
    EXPECT_FLOAT_EQ(s.width, c.wantW);
    EXPECT_FLOAT_EQ(s.height, c.wantH);
    // Insets pass through several float divisions, so they get an absolute tolerance.
    EXPECT_NEAR(s.safe.left, c.wantSafe.left, 1e-3f);
    EXPECT_NEAR(s.safe.top, c.wantSafe.top, 1e-3f);
    EXPECT_NEAR(s.safe.right, c.wantSafe.right, 1e-3f);
    EXPECT_NEAR(s.safe.bottom, c.wantSafe.bottom, 1e-3f);
    // The design screen is always whole and in the middle.
    UiBox d = s.design();
    // A negative corner would mean part of the design screen is cut off. On a 2400-wide screen the
    // 1920 design width leaves 240 on either side.
    EXPECT_GE(d.x, 0);
    EXPECT_GE(d.y, 0);
    EXPECT_FLOAT_EQ(d.centre().x, s.width * 0.5f);
    EXPECT_FLOAT_EQ(d.centre().y, s.height * 0.5f);
  }
}

// The same rectangle is laid out against the parent, the whole screen and the safe area. The 100
// left, 60 right and 20 bottom insets leave a safe box of 2240 by 1060 at (100, 20), because y
// counts from the bottom.
TEST(ScreenFit, FramesPickWhatTheAnchorsReferTo) {
  ScreenLayout s = ScreenLayout::Fit(2400, 1080, 2400, 1080, {100, 0, 60, 20});
  const UiBox dialog{700, 300, 1000, 500};  // a parent somewhere on the screen
  ld::UIRect r;
  // Anchor and pivot are both the bottom right corner, so x is the frame's right edge - 10 - 200.
  // That gives 1490 from the dialog's edge at 1700, 2190 from the screen's 2400 and 2130 from the
  // safe area's 2340.
  r.anchor = {1, 0};
  r.pivot = {1, 0};
  r.offset = {-10, 10};
  r.size = {200, 200};
  struct Case {
    const char* frame;
    bool fill;
    UiBox want;
  };
  // A filled rectangle takes its frame's box outright, and the anchor, offset and size still set
  // on r have no effect.
  const Case cases[] = {
      {"parent", false, {1490, 310, 200, 200}},
      {"screen", false, {2190, 10, 200, 200}},
      {"safe", false, {2130, 30, 200, 200}},
      {"sideways", false, {1490, 310, 200, 200}},  // an unknown frame is the parent
      {"parent", true, dialog},
      {"screen", true, {0, 0, 2400, 1080}},
      {"safe", true, {100, 20, 2240, 1060}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.frame) + (c.fill ? " filled" : ""));
    // One r serves all the rows, so both frame and fill must be set each time or a row would
    // inherit the previous one's choice.
    r.frame = c.frame;
    r.fill = c.fill;
    UiBox b = LayoutBox(dialog, r, {1, 1}, s);
    EXPECT_FLOAT_EQ(b.x, c.want.x);
    EXPECT_FLOAT_EQ(b.y, c.want.y);
    EXPECT_FLOAT_EQ(b.w, c.want.w);
    EXPECT_FLOAT_EQ(b.h, c.want.h);
  }
}

}  // namespace
