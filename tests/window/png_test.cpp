// Screenshots as PNG: the file is read back chunk by chunk, its checksums recomputed and its
// stored deflate blocks unpacked to the very pixels that were written.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/window.h"

namespace {

uint32_t BE32(const uint8_t* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }

// Bit by bit, unlike the writer's table, so a wrong table would show.
uint32_t SlowCrc(const uint8_t* d, size_t n) {
  uint32_t c = 0xFFFFFFFFu;
  for (size_t i = 0; i < n; ++i) {
    c ^= d[i];
    for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1)));
  }
  return ~c;
}

struct Decoded {
  int w = 0, h = 0;
  std::vector<uint8_t> rgba;
};

// Reads back what the writer makes (stored blocks, filter 0); fails the test on anything else.
Decoded ReadPng(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::vector<uint8_t> b((std::istreambuf_iterator<char>(f)), {});
  Decoded out;
  const uint8_t sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  EXPECT_TRUE(b.size() > 8 && std::equal(sig, sig + 8, b.begin()));
  std::vector<uint8_t> z;
  size_t pos = 8;
  bool ended = false;
  while (pos + 12 <= b.size()) {
    uint32_t len = BE32(&b[pos]);
    std::string type(b.begin() + long(pos) + 4, b.begin() + long(pos) + 8);
    EXPECT_LE(pos + 12 + len, b.size());
    EXPECT_EQ(BE32(&b[pos + 8 + len]), SlowCrc(&b[pos + 4], len + 4)) << type;
    const uint8_t* body = &b[pos + 8];
    if (type == "IHDR") {
      out.w = int(BE32(body));
      out.h = int(BE32(body + 4));
      EXPECT_EQ(body[8], 8);  // bit depth
      EXPECT_EQ(body[9], 6);  // RGBA
    } else if (type == "IDAT") {
      z.insert(z.end(), body, body + len);
    } else if (type == "IEND") {
      ended = true;
    }
    pos += 12 + len;
  }
  EXPECT_TRUE(ended);
  // zlib: header, stored blocks, Adler-32.
  EXPECT_GE(z.size(), 6u);
  EXPECT_EQ((z[0] * 256 + z[1]) % 31, 0);
  std::vector<uint8_t> raw;
  size_t p = 2;
  bool last = false;
  while (!last && p + 5 <= z.size()) {
    last = z[p] & 1;
    EXPECT_EQ(z[p] >> 1, 0) << "only stored blocks are expected";
    uint16_t len = uint16_t(z[p + 1] | z[p + 2] << 8), nlen = uint16_t(z[p + 3] | z[p + 4] << 8);
    EXPECT_EQ(uint16_t(~len), nlen);
    raw.insert(raw.end(), z.begin() + long(p) + 5, z.begin() + long(p) + 5 + len);
    p += 5 + len;
  }
  uint32_t a = 1, s = 0;
  for (uint8_t v : raw) {
    a = (a + v) % 65521;
    s = (s + a) % 65521;
  }
  EXPECT_EQ(BE32(&z[p]), (s << 16) | a);
  for (int y = 0; y < out.h; ++y) {
    size_t row = size_t(y) * (size_t(out.w) * 4 + 1);
    EXPECT_EQ(raw[row], 0);
    out.rgba.insert(out.rgba.end(), raw.begin() + long(row) + 1, raw.begin() + long(row) + 1 + out.w * 4);
  }
  return out;
}

std::string TempPng(const char* name) {
  return (std::filesystem::temp_directory_path() / (std::string("ld_window_") + name + ".png")).string();
}

TEST(PngWriter, WritesPixelsThatReadBackExactly) {
  // Wide enough that the image data spans several stored blocks; a padded stride is skipped.
  const int w = 190, h = 120, stride = w * 4 + 8;
  std::vector<uint8_t> px(size_t(stride) * h, 0xEE);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* p = &px[size_t(y) * stride + size_t(x) * 4];
      p[0] = uint8_t(x), p[1] = uint8_t(y), p[2] = uint8_t(x ^ y), p[3] = 255;
    }
  std::string path = TempPng("roundtrip"), error;
  ASSERT_TRUE(ld::SaveScreenshotPng(path, px.data(), w, h, stride, error)) << error;
  Decoded d = ReadPng(path);
  ASSERT_EQ(d.w, w);
  ASSERT_EQ(d.h, h);
  ASSERT_EQ(d.rgba.size(), size_t(w) * h * 4);
  for (int y = 0; y < h; ++y)
    ASSERT_TRUE(std::equal(d.rgba.begin() + long(y) * w * 4, d.rgba.begin() + long(y + 1) * w * 4,
                           px.begin() + long(y) * stride)) << "row " << y;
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
