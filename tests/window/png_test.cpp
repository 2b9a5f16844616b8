// Screenshots as PNG: the file is read back by the image library to the very pixels that were
// written, a padded stride skipped; bad sizes and unwritable paths are refused with one message.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/window.h"

namespace {

struct Decoded {
  int w = 0, h = 0;
  std::vector<uint8_t> rgba;
};

Decoded ReadPng(const std::string& path) {
  Decoded out;
  SDL_Surface* loaded = IMG_Load(path.c_str());
  EXPECT_NE(loaded, nullptr) << IMG_GetError();
  if (!loaded) return out;
  SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  if (!s) return out;
  out.w = s->w;
  out.h = s->h;
  for (int y = 0; y < s->h; ++y) {
    const auto* row = static_cast<const uint8_t*>(s->pixels) + size_t(y) * size_t(s->pitch);
    out.rgba.insert(out.rgba.end(), row, row + size_t(s->w) * 4);
  }
  SDL_FreeSurface(s);
  return out;
}

std::string TempPng(const char* name) {
  return (std::filesystem::temp_directory_path() / (std::string("ld_window_") + name + ".png")).string();
}

TEST(PngWriter, WritesPixelsThatReadBackExactly) {
  // A padded stride is skipped; the alpha varies so a writer dropping it would show.
  const int w = 190, h = 120, stride = w * 4 + 8;
  std::vector<uint8_t> px(size_t(stride) * h, 0xEE);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* p = &px[size_t(y) * stride + size_t(x) * 4];
      p[0] = uint8_t(x), p[1] = uint8_t(y), p[2] = uint8_t(x ^ y), p[3] = uint8_t(255 - (x & 7));
    }
  std::string path = TempPng("roundtrip"), error;
  ASSERT_TRUE(ld::SaveScreenshotPng(path, px.data(), w, h, stride, error)) << error;
  Decoded d = ReadPng(path);
  ASSERT_EQ(d.w, w);
  ASSERT_EQ(d.h, h);
  ASSERT_EQ(d.rgba.size(), size_t(w) * h * 4);
  for (int y = 0; y < h; ++y)
    ASSERT_TRUE(std::equal(d.rgba.begin() + long(y) * w * 4, d.rgba.begin() + long(y + 1) * w * 4,
                           px.begin() + long(y) * stride))
        << "row " << y;
  std::filesystem::remove(path);
}

TEST(PngWriter, RefusesBadInputWithOneMessage) {
  std::vector<uint8_t> px(16, 0);
  std::string error;
  EXPECT_FALSE(ld::SaveScreenshotPng(TempPng("bad"), px.data(), 0, 4, 16, error));
  EXPECT_FALSE(error.empty());
  error.clear();
  EXPECT_FALSE(ld::SaveScreenshotPng(TempPng("bad"), px.data(), 2, 2, 4, error));  // stride too short
  EXPECT_FALSE(error.empty());
  error.clear();
  EXPECT_FALSE(ld::SaveScreenshotPng("/nonexistent-dir/x.png", px.data(), 1, 1, 4, error));
  EXPECT_NE(error.find("/nonexistent-dir/x.png"), std::string::npos);
}

}  // namespace
