// The gradient and nebulae cached with a margin, so the camera's slow parallax and its shake only
// move the copy; the stars on top are drawn every frame.
#include "platform/sdl/backdrop.h"

#include <algorithm>
#include <cmath>

#include "platform/sdl/looks.h"

namespace ld::sdl {
namespace {

// How far (logical pixels) the nebulae may drift from where they were cached before the cache is
// made again: the camera follows the star, the nebulae move at 8% of its speed.
constexpr float kMargin = 48;
constexpr float kNebulaDepth = 0.08f;
// The backdrop keeps its scale at any zoom.
constexpr float kUnit = kLogicalHeight * 0.5f / 6.0f;

struct Nebula {
  float x, y, r;
  Color c;
};
constexpr Nebula kNebulae[] = {
    {-10, 4, 10, {0.35f, 0.12f, 0.55f, 0.09f}}, {9, -4, 11, {0.05f, 0.3f, 0.45f, 0.09f}},
    {3, 11, 8, {0.1f, 0.15f, 0.5f, 0.08f}},     {-5, -11, 9, {0.4f, 0.1f, 0.3f, 0.07f}},
    {18, 8, 8, {0.1f, 0.35f, 0.35f, 0.07f}},
};

bool operator!=(const Color& a, const Color& b) {
  return a.r != b.r || a.g != b.g || a.b != b.b || a.a != b.a;
}

}  // namespace

Backdrop::~Backdrop() { invalidate(); }

void Backdrop::invalidate() {
  if (tex_) SDL_DestroyTexture(tex_);
  tex_ = nullptr;
}

// The gradient over a `width` x `height` area whose screen part starts at `offset`, and the
// nebulae shifted by `parallax`.
void Backdrop::paintFar(Color bg, Vec2 offset, float width, float height, Vec2 parallax) {
  cv_.normal();
  Color top{bg.r * 0.6f, bg.g * 0.7f, bg.b * 1.2f + 0.015f, 1};
  Color bottom{bg.r * 1.4f + 0.01f, bg.g * 1.1f, bg.b * 1.6f + 0.02f, 1};
  const float sw = width - offset.x * 2, sh = height - offset.y * 2;
  // The screen's gradient carried on into the margins.
  auto at = [&](float y) {
    float t = (y - offset.y) / sh;
    return Color{top.r + (bottom.r - top.r) * t, top.g + (bottom.g - top.g) * t,
                 top.b + (bottom.b - top.b) * t, 1};
  };
  cv_.rectGradient(0, 0, width, height, at(0), at(height));
  for (const Nebula& n : kNebulae) {
    Vec2 c{offset.x + sw * 0.5f + n.x * kUnit + parallax.x, offset.y + sh * 0.5f - n.y * kUnit + parallax.y};
    cv_.glow(c, n.r * kUnit, n.c);
  }
}

bool Backdrop::rebuild(Color bg, const ScreenLayout& screen, int outW, int outH, Vec2 parallax) {
  SDL_Renderer* r = cv_.renderer();
  const float scale = float(outW) / screen.width;
  const int texW = int(std::ceil((screen.width + kMargin * 2) * scale));
  const int texH = int(std::ceil((screen.height + kMargin * 2) * scale));
  if (outW != outW_ || outH != outH_ || screen.width != width_ || screen.height != height_) invalidate();
  if (!tex_) {
    tex_ = SDL_CreateTexture(r, SDL_PIXELFORMAT_RGBA8888, SDL_TEXTUREACCESS_TARGET, texW, texH);
    if (!tex_) {
      unsupported_ = true;
      return false;
    }
    SDL_SetTextureScaleMode(tex_, SDL_ScaleModeNearest);
  }
  cv_.setTarget(tex_, scale);
  cv_.clear({0, 0, 0, 1});
  paintFar(bg, {kMargin, kMargin}, float(texW) / scale, float(texH) / scale, parallax);
  cv_.setTarget(nullptr, scale);
  bg_ = bg;
  outW_ = outW;
  outH_ = outH;
  width_ = screen.width;
  height_ = screen.height;
  parallax_ = parallax;
  return true;
}

void Backdrop::draw(Color bg, Vec2 cam, const ScreenLayout& screen, float clock) {
  const float sw = screen.width, sh = screen.height;
  const Vec2 parallax{-cam.x * kNebulaDepth * kUnit, cam.y * kNebulaDepth * kUnit};
  int outW = 0, outH = 0;
  SDL_GetRendererOutputSize(cv_.renderer(), &outW, &outH);
  if (unsupported_ || !SDL_RenderTargetSupported(cv_.renderer()) || outW <= 0 || outH <= 0) {
    cv_.clear({0, 0, 0, 1});
    paintFar(bg, {}, sw, sh, parallax);
  } else {
    Vec2 drift = parallax - parallax_;
    bool stale = !tex_ || bg != bg_ || outW != outW_ || outH != outH_ || sw != width_ || sh != height_ ||
                 std::fabs(drift.x) > kMargin - 1 || std::fabs(drift.y) > kMargin - 1;
    if (stale && rebuild(bg, screen, outW, outH, parallax)) drift = {};
    if (tex_ && !unsupported_) {
      int texW = 0, texH = 0;
      SDL_QueryTexture(tex_, nullptr, nullptr, &texW, &texH);
      // Whole output pixels, texel for pixel: the renderer's plainest copy. The nebulae then
      // step a pixel at a time, which nobody sees in light this soft.
      const float scale = float(outW) / sw;
      const float dx = std::round((drift.x - kMargin) * scale) / scale,
                  dy = std::round((drift.y - kMargin) * scale) / scale;
      cv_.opaqueCopy(tex_, {dx, dy, float(texW) / scale, float(texH) / scale});
    } else {
      cv_.clear({0, 0, 0, 1});
      paintFar(bg, {}, sw, sh, parallax);
    }
  }
  paintStars(cam, sw, sh, clock);
}

// Three layers of stars, each drifting at its own depth.
void Backdrop::paintStars(Vec2 cam, float sw, float sh, float clock) {
  constexpr int kLayers = 3, kPerDesignScreen = 110;
  const float depth[kLayers] = {0.12f, 0.3f, 0.55f};
  // The field tiles the whole screen as densely as it does the design screen (up to a bound, for
  // windows of absurd shapes).
  const int perLayer = std::min(kPerDesignScreen * 4,
                                int(float(kPerDesignScreen) * sw * sh / (kLogicalWidth * kLogicalHeight)));
  const float tileW = sw * 1.2f, tileH = sh * 1.2f;
  for (int l = 0; l < kLayers; ++l) {
    Vec2 shift{cam.x * depth[l] * kUnit, -cam.y * depth[l] * kUnit};
    for (int i = 0; i < perLayer; ++i) {
      uint32_t id = uint32_t(l * 1000 + i);
      float x = std::fmod(Hash01(id * 3 + 1) * tileW - shift.x, tileW);
      float y = std::fmod(Hash01(id * 3 + 2) * tileH - shift.y, tileH);
      if (x < 0) x += tileW;
      if (y < 0) y += tileH;
      x -= (tileW - sw) * 0.5f;
      y -= (tileH - sh) * 0.5f;
      float tw = 0.65f + 0.35f * std::sin(clock * (0.7f + Hash01(id * 7) * 2.2f) + float(i));
      float hue = Hash01(id * 11);
      Color c = hue < 0.2f   ? Color{1.0f, 0.85f, 0.7f, 1}
                : hue < 0.4f ? Color{0.7f, 0.8f, 1.0f, 1}
                             : Color{0.9f, 0.92f, 1.0f, 1};
      float r = (1.2f + 1.6f * float(l) * 0.5f) * (0.6f + Hash01(id * 5));
      float a = (0.25f + 0.22f * float(l)) * tw;
      cv_.starPoint({x, y}, r * 3.2f, c.withAlpha(a));
    }
  }
}

}  // namespace ld::sdl
