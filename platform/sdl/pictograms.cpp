// Small pictograms (the menu's buttons, the power icons) drawn from a few filled shapes; shared
// by the UI and by the looks of world sprites.
#include "platform/sdl/pictograms.h"

#include <algorithm>
#include <cmath>

#include "platform/sdl/looks.h"

namespace ld::sdl {
namespace {
// One full turn in radians. Screen y grows downwards, so the direction -kTau / 4 points to the top
// of the screen.
constexpr float kTau = 6.2831853f;
}  // namespace

// Compares `name` exactly, case included, and runs one branch. Sizes are fractions of `s`, so a
// drawing scales as a whole, except that the stroke width `lw` never drops below 2.5 pixels: s =
// 10 gives 2.5 rather than 1.4, s = 50 gives 7.
void DrawPictogram(Shapes& cv_, std::string_view name, Vec2 c, float s, Color col) {
  float lw = std::max(2.5f, s * 0.14f);
  // The halo reaches half as far again as `s`, so leave room around the icon.
  cv_.glow(c, s * 1.5f, col.withAlpha(col.a * 0.12f));
  // Details such as the chat dots are darker than what they cover; additive blending could only
  // brighten it.
  cv_.normal();
  // Maps icon units, with y up, to pixels: with c = (100, 100) and s = 20, P(0, 1) is (100, 80).
  // The rect and roundRect calls bypass it and give their top left corner with y down, so signs
  // flip between the two.
  auto P = [&](float x, float y) { return Vec2{c.x + x * s, c.y - y * s}; };
  if (name == "pause") {
    cv_.rect(c.x - s * 0.45f, c.y - s * 0.55f, s * 0.3f, s * 1.1f, col);
    cv_.rect(c.x + s * 0.15f, c.y - s * 0.55f, s * 0.3f, s * 1.1f, col);
  } else if (name == "power") {
    // The arc leaves out 1.4 radians centred on -kTau / 4.
    cv_.ring(c, s * 0.62f - lw, s * 0.62f, col, -kTau / 4 + 0.7f, kTau * 0.75f - 0.7f);
    cv_.line(P(0, 0.05f), P(0, 0.78f), lw, col);
  } else if (name == "music") {
    cv_.line(P(-0.22f, -0.45f), P(-0.22f, 0.6f), lw, col);
    cv_.line(P(0.45f, -0.3f), P(0.45f, 0.75f), lw, col);
    cv_.line(P(-0.22f, 0.6f), P(0.45f, 0.75f), lw * 1.6f, col);
    cv_.disc(P(-0.38f, -0.48f), s * 0.2f, col);
    cv_.disc(P(0.29f, -0.33f), s * 0.2f, col);
  } else if (name == "sound") {
    Vec2 body[4] = {P(-0.6f, 0.2f), P(-0.3f, 0.2f), P(-0.3f, -0.2f), P(-0.6f, -0.2f)};
    cv_.convex(body, 4, col);
    // The cone is a four-sided shape cut along a diagonal; it starts 0.05 inside the body, so no
    // seam shows.
    cv_.triangle(P(-0.35f, 0.2f), P(0.05f, 0.55f), P(0.05f, -0.55f), col);
    cv_.triangle(P(-0.35f, 0.2f), P(0.05f, -0.55f), P(-0.35f, -0.2f), col);
    cv_.ring(P(0.05f, 0), s * 0.3f, s * 0.3f + lw * 0.8f, col, -0.8f, 0.8f);
    cv_.ring(P(0.05f, 0), s * 0.58f, s * 0.58f + lw * 0.8f, col, -0.8f, 0.8f);
  } else if (name == "share") {
    Vec2 a = P(0.45f, 0.5f), m = P(-0.45f, 0), z = P(0.45f, -0.5f);
    cv_.line(a, m, lw * 0.8f, col);
    cv_.line(m, z, lw * 0.8f, col);
    for (Vec2 p : {a, m, z}) cv_.disc(p, s * 0.2f, col);
  } else if (name == "star") {
    Vec2 pts[10];
    for (int i = 0; i < 10; ++i) {
      // Even points are the tips, odd ones the notches, 36 degrees apart; point 0 lands straight
      // above the centre.
      float a = kTau * float(i) / 10 - kTau / 4;
      float rr = (i % 2 == 0) ? s * 0.8f : s * 0.36f;
      pts[i] = {c.x + std::cos(a) * rr, c.y + std::sin(a) * rr};
    }
    cv_.fan(c, pts, 10, Lighten(col, 0.3f), col);
  } else if (name == "chat") {
    cv_.roundRect(c.x - s * 0.7f, c.y - s * 0.55f, s * 1.4f, s * 0.9f, s * 0.3f, col);
    cv_.triangle(P(-0.35f, -0.3f), P(-0.05f, -0.3f), P(-0.45f, -0.65f), col);
    Color dot = Darken(col, 0.7f);
    for (float dx : {-0.35f, 0.0f, 0.35f}) cv_.disc(P(dx, 0.1f), s * 0.09f, dot);
  } else if (name == "settings") {
    constexpr int kTeeth = 8;
    for (int i = 0; i < kTeeth; ++i) {
      float a = kTau * float(i) / kTeeth;
      Vec2 d{std::cos(a), std::sin(a)};
      // Teeth start at 0.4, inside the ring's band of 0.22 to 0.58, so they join it and leave the
      // hole open.
      cv_.line(c + d * (s * 0.4f), c + d * (s * 0.78f), s * 0.24f, col);
    }
    cv_.ring(c, s * 0.22f, s * 0.58f, col);
  } else if (name == "close") {
    cv_.line(P(-0.5f, -0.5f), P(0.5f, 0.5f), lw * 1.2f, col);
    cv_.line(P(-0.5f, 0.5f), P(0.5f, -0.5f), lw * 1.2f, col);
  } else if (name == "play") {
    cv_.triangle(P(-0.35f, 0.6f), P(0.6f, 0), P(-0.35f, -0.6f), col);
  } else if (name == "home") {
    cv_.triangle(P(-0.7f, 0.05f), P(0, 0.7f), P(0.7f, 0.05f), col);
    cv_.rect(c.x - s * 0.45f, c.y - s * 0.05f, s * 0.9f, s * 0.65f, col);
    // The door ends level with the walls, both at 0.6 below the centre.
    cv_.rect(c.x - s * 0.12f, c.y + s * 0.2f, s * 0.24f, s * 0.4f, Darken(col, 0.7f));
  } else if (name == "restart" || name == "replay") {
    cv_.ring(c, s * 0.55f - lw, s * 0.55f, col, 0.6f, kTau - 0.2f);
    // The middle of the arrowhead's base, on the stroke's centre line at the angle where the arc
    // begins.
    Vec2 tip = c + Vec2{std::cos(0.6f), std::sin(0.6f)} * (s * 0.55f - lw * 0.5f);
    cv_.triangle(tip + Vec2{-s * 0.28f, 0}, tip + Vec2{s * 0.22f, 0}, tip + Vec2{0, -s * 0.3f}, col);
  } else if (name == "video" || name == "ad") {
    cv_.roundRect(c.x - s * 0.7f, c.y - s * 0.45f, s * 1.0f, s * 0.9f, s * 0.15f, col);
    cv_.triangle(P(0.35f, 0), P(0.75f, 0.4f), P(0.75f, -0.4f), col);
  } else if (name == "back") {
    cv_.line(P(0.5f, 0), P(-0.45f, 0), lw, col);
    cv_.line(P(-0.5f, 0), P(-0.1f, 0.42f), lw, col);
    cv_.line(P(-0.5f, 0), P(-0.1f, -0.42f), lw, col);
  } else if (name == "trophy") {
    cv_.roundRect(c.x - s * 0.45f, c.y - s * 0.65f, s * 0.9f, s * 0.7f, s * 0.3f, col);
    // Cup, stem and foot are stacked edge to edge at 0.05 and 0.4; change one height and the next
    // must move.
    cv_.rect(c.x - s * 0.1f, c.y + s * 0.05f, s * 0.2f, s * 0.35f, col);
    cv_.rect(c.x - s * 0.4f, c.y + s * 0.4f, s * 0.8f, s * 0.18f, col);
  } else if (name == "hourglass") {
    cv_.triangle(P(-0.5f, 0.7f), P(0.5f, 0.7f), P(0, 0.02f), col);
    cv_.triangle(P(-0.5f, -0.7f), P(0.5f, -0.7f), P(0, -0.02f), col);
    cv_.line(P(-0.6f, 0.74f), P(0.6f, 0.74f), lw, col);
    cv_.line(P(-0.6f, -0.74f), P(0.6f, -0.74f), lw, col);
  } else if (name == "shield") {
    Vec2 pts[6] = {P(0, 0.78f),  P(0.62f, 0.52f),  P(0.56f, -0.1f),
                   P(0, -0.78f), P(-0.56f, -0.1f), P(-0.62f, 0.52f)};
    cv_.fan(P(0, 0.1f), pts, 6, col, col);
  } else if (name == "chevrons") {
    for (float dx : {-0.42f, 0.12f}) {
      cv_.line(P(dx - 0.05f, 0.55f), P(dx + 0.38f, 0), lw * 1.4f, col);
      cv_.line(P(dx + 0.38f, 0), P(dx - 0.05f, -0.55f), lw * 1.4f, col);
    }
  } else if (name == "uturn") {
    cv_.ring(P(0, 0.1f), s * 0.45f - lw, s * 0.45f, col, 0, kTau * 0.5f);
    // Dividing `lw` by `s` turns pixels into icon units, centring the leg on the ring's stroke: s
    // = 50 and lw = 7 give x = 0.38, or 19 pixels.
    cv_.line(P(0.45f - lw / s * 0.5f, 0.1f), P(0.45f - lw / s * 0.5f, -0.45f), lw, col);
    cv_.triangle(P(-0.75f, 0.1f), P(-0.15f, 0.1f), P(-0.45f, -0.45f), col);
  } else if (name == "eye") {
    // Two arcs of 0.34 turn each leave gaps of 0.16 turn at the left and right corners.
    cv_.ring(c, s * 0.62f - lw, s * 0.62f, col, kTau * 0.08f, kTau * 0.42f);
    cv_.ring(c, s * 0.62f - lw, s * 0.62f, col, kTau * 0.58f, kTau * 0.92f);
    cv_.disc(c, s * 0.24f, col);
  } else if (name == "flame") {
    Vec2 outer[7] = {P(0, 0.8f),       P(0.42f, 0.2f),   P(0.5f, -0.25f), P(0.25f, -0.7f),
                     P(-0.25f, -0.7f), P(-0.5f, -0.25f), P(-0.3f, 0.35f)};
    cv_.fan(P(0, -0.2f), outer, 7, col, col);
    cv_.disc(P(0, -0.35f), s * 0.2f, Lighten(col, 0.6f));
  } else {
    // An icon we have no drawing for: a lit dot keeps the button findable.
    cv_.disc(c, s * 0.35f, Lighten(col, 0.3f), col);
  }
}

}  // namespace ld::sdl
