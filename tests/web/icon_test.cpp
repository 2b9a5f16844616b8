// The web build's app icon, drawn by the game's painter without a window.
#include <gtest/gtest.h>

#include "content/content.h"
#include "platform/icon.h"

namespace {

struct Pixel {
  int r, g, b, a;
};
Pixel At(const std::vector<uint8_t>& px, int size, int x, int y) {
  // Pixels lie row by row, four bytes each with no padding: at size 192, (96, 96) starts at byte
  // (96 * 192 + 96) * 4 = 74112. The caller must keep x and y inside the image.
  const uint8_t* p = &px[(size_t(y) * size_t(size) + size_t(x)) * 4];
  return {p[0], p[1], p[2], p[3]};
}

TEST(AppIcon, TheStarGlowsInTheMiddleOfAnOpaqueNight) {
  ld::content::RegisterLooks();
  ld::IconLook star;
  star.color = {1, 1, 0.85f, 1};
  star.size = 0.25f;
  for (int size : {192, 512}) {
    std::vector<uint8_t> px;
    std::string error;
    ASSERT_TRUE(ld::DrawIcon(star, size, px, error)) << error;
    // Must hold before At() indexes the buffer.
    ASSERT_EQ(px.size(), size_t(size) * size_t(size) * 4);
    Pixel mid = At(px, size, size / 2, size / 2);
    // The star's own colour at full strength sums to about 727 (255 + 255 + 217), above the 660
    // asked for here.
    EXPECT_GT(mid.r + mid.g + mid.b, 3 * 220) << "the star's heart is bright at " << size;
    for (auto [x, y] : {std::pair{0, 0}, {size - 1, 0}, {0, size - 1}, {size - 1, size - 1}}) {
      Pixel c = At(px, size, x, y);
      EXPECT_EQ(c.a, 255) << "a launcher masks the icon itself: corner " << x << "," << y;
      EXPECT_LT(c.r + c.g + c.b, 3 * 60) << "the corners are night at " << size;
    }
  }
}

TEST(AppIcon, RefusesSizesNoLauncherUses) {
  // Zero, a negative, a size too small and one too large; the 64 used below passes the size check.
  for (int size : {0, -1, 15, 5000}) {
    std::vector<uint8_t> px;
    std::string error;
    EXPECT_FALSE(ld::DrawIcon({}, size, px, error)) << size;
    EXPECT_NE(error.find("icon:"), std::string::npos);
  }
  // Registered first, so the refusal below is about the name and not an empty set of looks.
  ld::content::RegisterLooks();
  ld::IconLook unknown;
  unknown.shape = "no such look";
  std::vector<uint8_t> px;
  std::string error;
  EXPECT_FALSE(ld::DrawIcon(unknown, 64, px, error));
  EXPECT_NE(error.find("no such look"), std::string::npos) << error;
  // The look and size are fine here, which leaves the missing folder as the cause.
  EXPECT_FALSE(ld::DrawIconPng({}, 64, "/nonexistent-dir/icon.png", error));
  EXPECT_NE(error.find("cannot write"), std::string::npos) << error;
}

}  // namespace
