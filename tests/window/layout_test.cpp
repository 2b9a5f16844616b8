// UI placement on the logical screen: anchors, pivots, offsets and scale.
#include <gtest/gtest.h>

#include "platform/sdl/ui_layout.h"

namespace {

using ld::Vec2;
using ld::sdl::LayoutBox;
using ld::sdl::UiBox;

TEST(UiLayout, AnchorsPivotsAndOffsetsPlaceTheBox) {
  const UiBox screen = UiBox::screen();
  struct Case {
    const char* what;
    Vec2 anchor, pivot, offset, size, scale;
    UiBox want;
  };
  const Case cases[] = {
      {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}, {1, 1}, {860, 490, 200, 100}},
      {"top right corner, inset", {1, 1}, {1, 1}, {-20, -30}, {100, 100}, {1, 1}, {1800, 950, 100, 100}},
      {"bottom left, pivot at its own corner", {0, 0}, {0, 0}, {10, 10}, {50, 40}, {1, 1}, {10, 10, 50, 40}},
      {"a bar shrinks toward its left pivot", {0.5f, 1}, {0, 0.5f}, {-300, -60}, {600, 40}, {0.25f, 1}, {660, 1000, 150, 40}},
      {"a right-pivot bar shrinks toward the right", {1, 0}, {1, 0}, {0, 0}, {400, 20}, {0.5f, 1}, {1720, 0, 200, 20}},
      {"zero scale leaves a point at the pivot", {0.5f, 0.5f}, {0, 0.5f}, {0, 0}, {400, 20}, {0, 1}, {960, 530, 0, 20}},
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
  EXPECT_FLOAT_EQ(close.centre().x, 1360);
  EXPECT_FLOAT_EQ(close.centre().y, 840);
  // Stretching is by anchors only: the child keeps its own size in a smaller parent.
  UiBox small{0, 0, 10, 10};
  EXPECT_FLOAT_EQ(LayoutBox(small, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {80, 80}, {1, 1}).w, 80);
}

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
