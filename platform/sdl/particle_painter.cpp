// Bursts in flight (sparks, pop rings, flashes) and the screen flash, each kind within a share of
// the frame's fill: a crowd of bursts is thinned where the eye cannot count, a lone one drawn whole.
#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/sdl/looks.h"
#include "platform/sdl/scene_painter.h"

namespace ld::sdl {
namespace {

constexpr float kPi = 3.14159265f;
// What sparks may cost a frame: their blended fill in screens and their number. Beyond either,
// every burst is thinned alike (its ring and flash always stay, so it still reads as a pop).
constexpr float kSparkFillScreens = 0.3f;
constexpr float kMaxDrawnSparks = 1200;
// Flashes are large: beyond this fill the oldest (the faintest) of them are left out.
constexpr float kFlashFillScreens = 0.25f;
// A ring's faint inner band is two thirds of its fill and little of its light: beyond this fill
// the faintest rings are drawn as their bright rim alone, which still reads as the pop's ring.
constexpr float kRingBandFillScreens = 0.1f;
// Rings born together fade together: their own rank, a hair of strength, orders them.
constexpr float kRingRankWeight = 1e-4f;

// Of `items` (a key and a size each), taken from the highest key down while the fill of their
// sizes stays within `budget`: the key of the last one taken, or 0 when all fit.
template <class Fill>
float LastKeyWithin(std::vector<Vec2>& items, double budget, Fill fill) {
  std::sort(items.begin(), items.end(), [](const Vec2& a, const Vec2& b) { return a.x > b.x; });
  double spent = 0;
  for (size_t i = 0; i < items.size(); ++i) {
    spent += fill(items[i].y);
    if (spent > budget && i > 0) return items[i - 1].x;
  }
  return 0;
}

}  // namespace

bool ScenePainter::offScreen(Vec2 s, float margin) const {
  return s.x < -margin || s.y < -margin || s.x > screen_.width + margin || s.y > screen_.height + margin;
}

// A spark is a soft glow of 2.2 times its radius over a small bright disc.
float ScenePainter::sparkRadius(const Particle& p) const {
  return std::max(1.5f, p.size * ppu_ * (0.4f + 0.6f * (1.0f - p.age / p.life)));
}

// A ring races out fast at first and eases; it thins as it fades.
ScenePainter::RingShape ScenePainter::ringShape(const Particle& p) const {
  const float k = 1.0f - p.age / p.life;
  const float r = std::max(2.0f, p.size * ppu_ * (1.0f - k * k));
  return {r, std::max(1.5f, r * 0.08f * k + 1.0f), p.col.a * k + p.rank * kRingRankWeight};
}

float ScenePainter::sparkShare() const {
  double fill = 0;
  int seen = 0;
  for (const auto& p : particles_) {
    if (p.ring || p.flash) continue;
    const float g = sparkRadius(p) * 2.2f;
    if (offScreen(toScreen(p.p), g)) continue;
    fill += double(g) * g * 4;
    ++seen;
  }
  const double budget = double(kSparkFillScreens) * screen_.width * screen_.height;
  return float(std::min({1.0, budget / std::max(fill, 1.0), double(kMaxDrawnSparks) / std::max(seen, 1)}));
}

// The rank (burst number) of the oldest flash still drawn: the youngest first, until their fill
// is spent.
float ScenePainter::oldestFlashDrawn() {
  flashes_.clear();
  for (const auto& p : particles_)
    if (p.flash) flashes_.push_back({p.rank, std::max(4.0f, p.size * ppu_)});
  return LastKeyWithin(flashes_, double(kFlashFillScreens) * screen_.width * screen_.height,
                       [](float radius) { return double(radius) * radius * 4; });
}

// The strength of the faintest ring still drawn with its inner band: the strongest first, until
// their fill is spent.
float ScenePainter::faintestBandedRing() {
  rings_.clear();
  for (const auto& p : particles_) {
    if (!p.ring) continue;
    const RingShape g = ringShape(p);
    if (offScreen(toScreen(p.p), g.r)) continue;
    const float r0 = std::max(0.0f, g.r - g.w * 3);
    rings_.push_back({g.strength, kPi * (g.r * g.r - r0 * r0)});
  }
  return LastKeyWithin(rings_, double(kRingBandFillScreens) * screen_.width * screen_.height,
                       [](float area) { return double(area); });
}

void ScenePainter::drawParticles() {
  const float share = sparkShare(), oldestFlash = oldestFlashDrawn(), faintestBand = faintestBandedRing();
  for (const auto& p : particles_) {
    if (p.flash ? p.rank < oldestFlash : !p.ring && p.rank >= share) continue;
    float k = 1.0f - p.age / p.life;
    Vec2 s = toScreen(p.p);
    if (p.flash) {
      cv_.additive();
      cv_.glow(s, std::max(4.0f, p.size * ppu_), Lighten(p.col, 0.6f).withAlpha(p.col.a * k * 0.9f));
      cv_.normal();
      continue;
    }
    if (p.ring) {
      const RingShape g = ringShape(p);
      const Color col = p.col.withAlpha(p.col.a * k * 0.7f);
      cv_.additive();
      // A pop's ring is thin, fast and gone in a moment: a coarser polygon than a lasting circle
      // reads the same, and a software renderer pays for every thin triangle of a crowd's rings.
      const int n = std::clamp(int(g.r * 0.12f) + 8, 12, 24);
      // The rim alone is the outer third of the two bands, in their full colour.
      if (g.strength < faintestBand) cv_.ring(s, g.r - g.w, g.r, col, 0, 2 * kPi, n);
      else cv_.popRing(s, g.r - g.w * 3.0f, g.r, col, n);
      cv_.normal();
      continue;
    }
    const float r = sparkRadius(p);
    if (offScreen(s, r * 2.2f)) continue;
    Color c = p.col;
    cv_.glow(s, r * 2.2f, c.withAlpha(c.a * k * 0.55f));
    cv_.dot(s, r * 0.45f, Lighten(c, 0.5f).withAlpha(k * 0.8f));
  }
}

void ScenePainter::drawScreenFlash() {
  if (flash_.strength <= 0 || flashAge_ >= flash_.seconds) return;
  float k = 1.0f - flashAge_ / std::max(0.01f, flash_.seconds);
  Color col = Lighten(flashCol_, 0.3f).withAlpha(flash_.strength * k * k);
  float w = screen_.width, h = screen_.height;
  cv_.additive();
  if (flash_.whole) {
    cv_.rect(0, 0, w, h, col);
  } else {
    // A band a fifth of the short side deep, brightest at the rim.
    float t = std::min(w, h) * 0.2f;
    Color clear = col.withAlpha(0);
    Vec2 o0{0, 0}, o1{w, 0}, o2{w, h}, o3{0, h};
    Vec2 i0{t, t}, i1{w - t, t}, i2{w - t, h - t}, i3{t, h - t};
    cv_.quad(o0, o1, i1, i0, col, col, clear, clear);
    cv_.quad(o1, o2, i2, i1, col, col, clear, clear);
    cv_.quad(o2, o3, i3, i2, col, col, clear, clear);
    cv_.quad(o3, o0, i0, i3, col, col, clear, clear);
  }
  cv_.normal();
}

}  // namespace ld::sdl
