// The game's looks of world sprites. Every shape is drawn from a few glows and filled
// polygons, sized by the sprite's size times the object's world scale.
#include <algorithm>
#include <cmath>

#include "content/content.h"
#include "platform/sdl/look_registry.h"
#include "platform/sdl/looks.h"

namespace ld::content {
namespace {

using sdl::Darken;
using sdl::Hash01;
using sdl::Lighten;
using Frame = sdl::LookFrame;

constexpr float kTau = 6.2831853f;

void Star(sdl::Shapes& cv, const Frame& f, int points, float inner, Color centre, Color edge) {
  Vec2 pts[16];
  int n = std::min(points, 8) * 2;
  for (int i = 0; i < n; ++i) {
    float a = kTau * float(i) / float(n) + kTau / 4;
    float r = (i % 2 == 0) ? 1.0f : inner;
    pts[i] = f.at(std::cos(a) * r, std::sin(a) * r);
  }
  cv.fan(f.centre, pts, n, centre, edge);
}

// One painter for all of the game's looks: they share their setting-up and differ by name.
void Paint(const sdl::Look& look) {
  sdl::Shapes& cv_ = look.cv;
  const float clock_ = look.clock;
  const Frame& f = look.frame;
  const std::string& shape = look.shape;
  const Color col = look.color;
  const float r = look.radius, a = col.a, phase = look.phase;
  const uint32_t seed = look.seed;

  if (shape == "glow") {
    // The star: brightness is the material colour's alpha, which the glow meter lowers.
    float b = look.brightness;
    Color c = col.withAlpha(1);
    cv_.glow(f.centre, r * 3.6f, c.withAlpha(0.45f * b));
    cv_.glow(f.centre, r * 1.7f, Lighten(c, 0.2f).withAlpha(0.7f * b));
    float spin = clock_ * 0.6f;
    Vec2 d1{std::cos(spin), std::sin(spin)}, d2{-d1.y, d1.x};
    cv_.glowStreak(f.centre, d1, r * 2.4f, r * 0.22f, Lighten(c, 0.5f).withAlpha(0.55f * b));
    cv_.glowStreak(f.centre, d2, r * 1.9f, r * 0.18f, Lighten(c, 0.5f).withAlpha(0.45f * b));
    cv_.normal();
    Frame inner = f;
    inner.sx *= 0.95f;
    inner.sy *= 0.95f;
    Star(cv_, inner, 5, 0.48f, Lighten(c, 0.75f).withAlpha(std::max(0.5f, b)),
         c.withAlpha(std::max(0.45f, b) * 0.95f));
    cv_.additive();
    cv_.disc(f.centre, r * 0.38f, Color{1, 1, 1, 0.9f * b}, Lighten(c, 0.6f).withAlpha(0.0f));
    cv_.normal();
  } else if (shape == "rock") {
    // A jagged shard with craters: points and hard edges say "keep away" before its shots do.
    // The outline is fixed by the object's place in the scene.
    constexpr int kN = 14;
    Vec2 pts[kN];
    for (int i = 0; i < kN; ++i) {
      float ang = kTau * float(i) / kN;
      float rr = (i % 2 == 0 ? 1.0f : 0.7f) * (0.86f + 0.14f * Hash01(uint32_t(seed) * 97u + uint32_t(i)));
      pts[i] = f.at(std::cos(ang) * rr, std::sin(ang) * rr);
    }
    cv_.glow(f.centre, r * 1.9f, col.withAlpha(0.28f * a));
    cv_.normal();
    cv_.fan(f.at(-0.2f, 0.25f), pts, kN, Lighten(col, 0.35f).withAlpha(a), Darken(col, 0.45f).withAlpha(a));
    for (int k = 0; k < 3; ++k) {
      // Craters sit apart: one in each third of the lump, at a varying distance from its middle.
      float ca = kTau * (float(k) + Hash01(uint32_t(seed) * 13u + uint32_t(k) * 3u) * 0.6f) / 3.0f;
      float cd = 0.25f + 0.3f * Hash01(uint32_t(seed) * 17u + uint32_t(k) * 5u);
      float cx = std::cos(ca) * cd, cy = std::sin(ca) * cd;
      float cr = (0.13f + 0.12f * Hash01(uint32_t(seed) * 19u + uint32_t(k))) * r;
      Vec2 c = f.at(cx, cy);
      cv_.disc(c, cr, Darken(col, 0.55f).withAlpha(0.85f * a), Darken(col, 0.3f).withAlpha(0.6f * a));
      cv_.ring(c + Vec2{cr * 0.15f, cr * 0.15f}, cr * 0.85f, cr * 1.05f,
               Lighten(col, 0.3f).withAlpha(0.35f * a));
    }
    for (int i = 0; i < kN; ++i)
      cv_.line(pts[i], pts[(i + 1) % kN], std::max(2.0f, r * 0.07f), Lighten(col, 0.55f).withAlpha(0.8f * a));
  } else if (shape == "core") {
    // The charging heart: it swells and brightens like a gun readying, each on its own beat.
    float charge = 0.5f + 0.5f * std::sin(clock_ * 5.0f + phase);
    cv_.glow(f.centre, r * (1.6f + 0.4f * charge), col.withAlpha((0.3f + 0.3f * charge) * a));
    cv_.normal();
    cv_.disc(f.centre, r * (0.85f + 0.15f * charge), Lighten(col, 0.6f).withAlpha(a), col.withAlpha(a));
    cv_.additive();
    cv_.disc(f.centre, r * (0.3f + 0.25f * charge), Color{1, 1, 1, (0.5f + 0.4f * charge) * a},
             Lighten(col, 0.5f).withAlpha(0));
    cv_.normal();
  } else if (shape == "ring") {
    cv_.glow(f.centre, r * 1.5f, col.withAlpha(0.25f * a));
    cv_.normal();
    cv_.ring(f.centre, r * 0.82f, r, col);
    cv_.additive();
    cv_.ring(f.centre, r * 0.88f, r * 0.94f, Lighten(col, 0.6f).withAlpha(0.5f * a));
    cv_.normal();
  } else if (shape == "square" || shape == "diamond") {
    Vec2 pts[4];
    if (shape == "square") {
      pts[0] = f.at(-1, -1);
      pts[1] = f.at(1, -1);
      pts[2] = f.at(1, 1);
      pts[3] = f.at(-1, 1);
    } else {
      pts[0] = f.at(0, -1);
      pts[1] = f.at(0.7f, 0);
      pts[2] = f.at(0, 1);
      pts[3] = f.at(-0.7f, 0);
    }
    // The halo follows the shape, so a long thin bar (the arena's edge) glows along its length.
    float shortSide = std::min(f.sx, f.sy);
    Vec2 along = f.sx >= f.sy ? f.dir(1, 0) : f.dir(0, 1);
    cv_.glowStreak(f.centre, along, r * 1.25f + shortSide, shortSide * 1.6f + 10.0f, col.withAlpha(0.3f * a));
    cv_.normal();
    cv_.fan(f.centre, pts, 4, Lighten(col, 0.45f), col);
    for (int i = 0; i < 4; ++i)
      cv_.line(pts[i], pts[(i + 1) % 4], std::max(1.5f, shortSide * 0.16f),
               Lighten(col, 0.6f).withAlpha(0.7f * a));
  } else if (shape == "spark") {
    // A bolt of light stretched along its heading.
    Vec2 d = f.dir(0, 1);
    cv_.glowStreak(f.centre, d, r * 3.2f, r * 1.8f, col.withAlpha(0.6f * a));
    cv_.glowStreak(f.centre, d, r * 1.8f, r * 0.7f, Lighten(col, 0.5f).withAlpha(1.0f * a));
    cv_.additive();
    cv_.disc(f.centre, r * 0.42f, Color{1, 1, 1, 0.9f * a}, Lighten(col, 0.4f).withAlpha(0.4f * a));
    cv_.normal();
  } else if (shape == "marker") {
    // The spawn marker: a slowly turning dashed ring with a soft heart.
    float spin = clock_ * 1.4f;
    float pulse = 0.6f + 0.4f * std::sin(clock_ * 6.0f);
    cv_.glow(f.centre, r * 1.3f, col.withAlpha(0.18f * a * pulse));
    cv_.normal();
    constexpr int kDashes = 12;
    for (int i = 0; i < kDashes; ++i) {
      float a0 = spin + kTau * float(i) / kDashes;
      cv_.ring(f.centre, r * 0.86f, r, col.withAlpha(a * pulse), a0, a0 + kTau / kDashes * 0.55f);
    }
    cv_.disc(f.centre, r * 0.22f, col.withAlpha(0.6f * a * pulse), col.withAlpha(0));
  } else if (shape == "line") {
    Vec2 p0 = f.at(-1, 0), p1 = f.at(1, 0);
    float w = std::max(2.0f, f.sy * 2);
    cv_.additive();
    cv_.line(p0, p1, w * 3.0f, col.withAlpha(0.15f * a));
    cv_.line(p0, p1, w * 1.6f, col.withAlpha(0.3f * a));
    cv_.normal();
    cv_.line(p0, p1, w, Lighten(col, 0.3f));
  }
}

}  // namespace

void RegisterLooks() {
  for (const char* name : {"glow", "rock", "core", "ring", "square", "diamond", "spark", "marker", "line"})
    sdl::RegisterLook(name, Paint);
  RegisterSignalLooks();
}

}  // namespace ld::content
