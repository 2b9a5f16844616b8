// Looks that tell danger from reward at a glance: the arena's wall warns as the star nears it,
// time bombs burn a fuse, pickups are gifts that show their power's icon, charge points are soft
// motes to gather, and the star's low-glow alarm rings it.
#include <algorithm>
#include <cmath>
#include <string_view>

#include "content/content.h"
#include "platform/sdl/look_registry.h"
#include "platform/sdl/looks.h"
#include "platform/sdl/pictograms.h"
#include "powerups/Powers.h"

namespace ld::content {
namespace {

using sdl::Darken;
using sdl::Lighten;

constexpr float kTau = 6.2831853f;
const Color kDanger{1.0f, 0.28f, 0.2f, 1};
// How near (world units) the star may come before the wall starts to warn: under a second of
// flight at full speed.
constexpr float kWallWarnReach = 4.0f;

float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }

// A long box: a dim slab over the deadly area, its inner face lit, brighter and marked in the
// danger colour where the star comes within reach of it.
void PaintWall(const sdl::Look& look) {
  sdl::Shapes& cv = look.cv;
  const sdl::LookFrame& f = look.frame;
  const Color col = look.color;
  bool wide = f.sx >= f.sy;
  Vec2 along = wide ? f.dir(1, 0) : f.dir(0, 1);
  Vec2 across{-along.y, along.x};
  float len = wide ? f.sx : f.sy, thick = wide ? f.sy : f.sx;
  float toView = Dot(look.view - f.centre, across);
  if (toView < 0) {
    across = across * -1.0f;
    toView = -toView;
  }
  float gap = std::max(0.0f, toView - thick) / std::max(1.0f, look.unit);
  float near = std::clamp(1.0f - gap / kWallWarnReach, 0.0f, 1.0f);
  Vec2 face = f.centre + across * thick, back = f.centre - across * thick;
  Vec2 a0 = face - along * len, a1 = face + along * len, b0 = back - along * len, b1 = back + along * len;
  cv.normal();
  Color slab = col.withAlpha(col.a * 0.55f), deep = Darken(col, 0.6f).withAlpha(col.a * 0.25f);
  cv.quad(a0, a1, b1, b0, slab, slab, deep, deep);
  // Hatching across the slab makes it read as a barrier, not as light.
  float step = std::max(48.0f, thick * 2.0f);
  for (float t = -len; t + thick < len; t += step)
    cv.line(face + along * t, back + along * (t + thick), std::max(2.0f, thick * 0.12f),
            Lighten(col, 0.2f).withAlpha(col.a * 0.35f));
  float edge = 3.0f + 3.0f * near;
  cv.additive();
  cv.glowStreak(face, along, len, 10.0f + 14.0f * near, col.withAlpha(0.25f + 0.25f * near));
  cv.normal();
  cv.line(a0, a1, edge, Lighten(col, 0.3f).withAlpha(0.8f));
  if (near <= 0) return;
  // The marker: the stretch of wall the star is heading for burns white on a danger-red band.
  float at = std::clamp(Dot(look.view - face, along), -len, len);
  Vec2 spot = face + along * at;
  float reach = look.unit * (1.2f + 1.8f * near);
  float beat = 0.75f + 0.25f * std::sin(look.clock * 14.0f);
  cv.additive();
  cv.glow(spot, reach, kDanger.withAlpha(0.55f * near * beat));
  cv.normal();
  Vec2 band = across * -(edge + 4.0f);
  cv.line(spot + band - along * reach, spot + band + along * reach, edge + 6.0f, kDanger.withAlpha(near));
  cv.line(spot - along * reach * 0.8f, spot + along * reach * 0.8f, edge + 2.0f,
          Lighten(kDanger, 0.85f).withAlpha(0.6f + 0.4f * near));
}

// A bomb: a dark ball with a bright rim, a fuse whose spark flickers, and a warning ring that
// beats ever faster as its life goes on.
void PaintBomb(const sdl::Look& look) {
  sdl::Shapes& cv = look.cv;
  const sdl::LookFrame& f = look.frame;
  const Color col = look.color;
  const float r = look.radius, a = col.a;
  float beat = 0.5f + 0.5f * std::sin(look.clock * 9.0f + look.phase);
  cv.glow(f.centre, r * (1.7f + 0.5f * beat), kDanger.withAlpha((0.2f + 0.3f * beat) * a));
  cv.normal();
  cv.disc(f.centre, r * 0.78f, Color{0.16f, 0.18f, 0.24f, a}, Color{0.05f, 0.06f, 0.1f, a});
  cv.ring(f.centre, r * 0.7f, r * 0.8f, col.withAlpha(a));
  // Fuse: a short bent stalk from the top, a spark at its end.
  Vec2 root = f.centre + Vec2{0, -r * 0.78f}, bend = root + Vec2{r * 0.25f, -r * 0.3f},
       tip = bend + Vec2{r * 0.3f, -r * 0.08f};
  cv.line(root, bend, std::max(2.0f, r * 0.12f), Color{0.85f, 0.8f, 0.7f, a});
  cv.line(bend, tip, std::max(2.0f, r * 0.12f), Color{0.85f, 0.8f, 0.7f, a});
  float flick = 0.6f + 0.4f * std::sin(look.clock * 31.0f + look.phase * 3.0f);
  cv.additive();
  cv.glow(tip, r * 0.7f * flick, Color{1, 0.75f, 0.3f, 0.9f * a});
  cv.disc(tip, r * 0.16f, Color{1, 1, 0.85f, a}, Color{1, 0.6f, 0.2f, 0});
  cv.normal();
  cv.ring(f.centre, r * (1.0f + 0.25f * beat), r * (1.08f + 0.25f * beat),
          kDanger.withAlpha(0.8f * a * (1 - beat * 0.5f)));
}

// A gift: a wrapped box in the power's colour with a ribbon and the power's icon, breathing
// gently inside a soft halo. The icon is named after the colon: "pickup:hourglass".
void PaintGift(const sdl::Look& look) {
  sdl::Shapes& cv = look.cv;
  const sdl::LookFrame& f = look.frame;
  const Color col = look.color;
  const float a = col.a;
  float breathe = 1.0f + 0.07f * std::sin(look.clock * 3.2f + look.phase);
  float r = look.radius * breathe;
  float bob = std::sin(look.clock * 2.2f + look.phase) * r * 0.08f;
  Vec2 c = f.centre + Vec2{0, bob};
  cv.glow(c, r * 2.3f, col.withAlpha(0.35f * a));
  cv.normal();
  float h = r * 0.8f;
  cv.roundRect(c.x - h, c.y - h, h * 2, h * 2, h * 0.35f, Lighten(col, 0.15f).withAlpha(a));
  cv.roundRectOutline(c.x - h, c.y - h, h * 2, h * 2, h * 0.35f, std::max(2.0f, r * 0.08f),
                      Color{1, 1, 1, 0.85f * a});
  // The bow on top.
  cv.disc(c + Vec2{-h * 0.32f, -h * 1.05f}, h * 0.26f, Color{1, 1, 1, 0.9f * a});
  cv.disc(c + Vec2{h * 0.32f, -h * 1.05f}, h * 0.26f, Color{1, 1, 1, 0.9f * a});
  std::string_view icon = look.shape;
  size_t colon = icon.find(':');
  icon = colon == std::string_view::npos ? std::string_view("star") : icon.substr(colon + 1);
  sdl::DrawPictogram(cv, icon, c, h * 0.78f, Color{0.06f, 0.06f, 0.14f, 0.92f * a});
}

// A charge point: a round soft mote that twinkles, nothing like a pointed shot.
void PaintMote(const sdl::Look& look) {
  sdl::Shapes& cv = look.cv;
  const sdl::LookFrame& f = look.frame;
  const Color col = look.color;
  const float r = look.radius, a = col.a;
  float tw = 0.7f + 0.3f * std::sin(look.clock * 8.0f + look.phase);
  // A wide soft halo: a mote a phone shows a few pixels across still reads as light to gather.
  cv.glow(f.centre, r * 3.4f * tw, col.withAlpha(0.4f * a));
  cv.glow(f.centre, r * 1.8f, col.withAlpha(0.6f * a));
  cv.additive();
  cv.disc(f.centre, r * 0.7f, Color{1, 1, 1, 0.95f * a}, col.withAlpha(0.5f * a));
  float spin = look.clock * 2.0f + look.phase;
  for (int i = 0; i < 2; ++i) {
    Vec2 d{std::cos(spin + i * kTau / 4), std::sin(spin + i * kTau / 4)};
    cv.glowStreak(f.centre, d, r * 1.4f * tw, r * 0.1f, Color{1, 1, 1, 0.6f * a});
  }
  cv.normal();
}

// The low-glow alarm around the star: a red ring that beats.
void PaintAlarm(const sdl::Look& look) {
  sdl::Shapes& cv = look.cv;
  const sdl::LookFrame& f = look.frame;
  const float r = look.radius, a = look.color.a;
  float beat = 0.5f + 0.5f * std::sin(look.clock * 12.0f);
  Color c = look.color;
  cv.additive();
  cv.glow(f.centre, r * (1.2f + 0.2f * beat), c.withAlpha(0.35f * a * beat));
  cv.normal();
  cv.ring(f.centre, r * (0.86f + 0.1f * beat), r * (0.94f + 0.1f * beat),
          c.withAlpha(a * (0.5f + 0.5f * beat)));
}

}  // namespace

void RegisterSignalLooks() {
  sdl::RegisterLook("wall", PaintWall);
  sdl::RegisterLook("bomb", PaintBomb);
  sdl::RegisterLook("pickup", PaintGift);
  for (const Power& p : kPowers) sdl::RegisterLook(p.pickupLook, PaintGift);
  sdl::RegisterLook("mote", PaintMote);
  sdl::RegisterLook("alarm", PaintAlarm);
}

}  // namespace ld::content
