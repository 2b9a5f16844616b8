// Triangle batching and the basic filled shapes.
#include "platform/sdl/canvas.h"

#include <algorithm>
#include <cmath>

namespace ld::sdl {
namespace {
// Turns shapes into vertex and index lists and sends them to SDL in batches. A shape first selects
// its texture and blend mode, which may send the pending batch, and then appends its vertices and
// the indices joining them. Clears, target changes and texture copies bypass the lists, so they
// flush first to keep the painting order. Batches, clears and copies update the frame's counts,
// and an attached record receives them together with target changes. The destructor sends nothing,
// so gathered shapes must be flushed before it runs.
constexpr float kTau = 6.2831853f;
constexpr int kGlowTexSize = 128;

// Clamping comes first so that bright colours saturate instead of wrapping round: 1.2 gives 255,
// and 0.5 gives 127.5, rounded to 128.
Uint8 Byte(float v) { return Uint8(std::lround(Clamp(v, 0, 1) * 255.0f)); }
}  // namespace

SDL_Color ToSdl(const Color& c) { return {Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)}; }

void FitRenderer(SDL_Renderer* r, const ScreenLayout& screen) {
  int w = 0, h = 0;
  // With no usable size the renderer keeps its present viewport and scale.
  if (SDL_GetRendererOutputSize(r, &w, &h) != 0 || w <= 0 || h <= 0 || screen.width <= 0) return;
  // Our own scale instead of SDL's logical size: that one rounds the size to whole pixels and
  // letterboxes what is left over.
  SDL_RenderSetViewport(r, nullptr);
  // The width alone sets the scale of both axes, so the layout must have the output's proportions.
  // An output 1920 wide for a layout 960 wide gives 2.
  float s = float(w) / screen.width;
  SDL_RenderSetScale(r, s, s);
}

namespace {
// The glow texture is an atlas: the soft glow on the left square, and on the right a star's point
// and a small dot above a ring's cross-section. Every picture has a clear rim, so linear filtering
// never bleeds one into the next.
constexpr int kAtlasW = kGlowTexSize * 2, kAtlasH = kGlowTexSize, kCell = kGlowTexSize / 2;
// A glow is drawn out to where its light has all but gone: the gaussian's tail past this part of
// its radius is too faint to see, and cutting it spares a third of every glow's fill. A ramp
// steep near the rim takes the rest down to zero there, so no edge shows and the middle stays.
constexpr float kGlowReach = 0.8f;

float GlowAt(float d) {
  const float x = d * kGlowReach;
  return std::max(0.0f, std::exp(-4.0f * x * x) - std::exp(-4.0f * kGlowReach * kGlowReach) * d * d * d * d);
}

// Coverage of a disc of radius `r` (texels) by the texel whose centre is `d` from its middle.
float Disc(float d, float r) { return Clamp(r - d + 0.5f, 0, 1); }

// A pop ring's cross-section from its inner rim to its outer one: a faint band two thirds wide
// under a bright one a third wide.
constexpr float kRingFaint = 0.2f / 0.7f;
// A star's point: its core disc of this part of the glow's radius, twice as bright as the glow.
constexpr float kStarCore = 0.15625f, kStarPeak = 1.5f;
}  // namespace

Canvas::Canvas(SDL_Renderer* r) : r_(r) {
  verts_.reserve(16384);
  idx_.reserve(32768);
  glowTex_ = SDL_CreateTexture(r_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, kAtlasW, kAtlasH);
  if (!glowTex_) return;
  // With premultiplied colours one blend mode does both plain and additive drawing (additive is
  // alpha 0), and every shape samples the glow texture's solid middle: a frame then needs only
  // a handful of draw calls. Renderers without custom blend modes fall back to switching.
  premulMode_ = SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA,
                                           SDL_BLENDOPERATION_ADD, SDL_BLENDFACTOR_ONE,
                                           SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
  premul_ = SDL_SetTextureBlendMode(glowTex_, premulMode_) == 0;
  if (!premul_) SDL_SetTextureBlendMode(glowTex_, SDL_BLENDMODE_ADD);
  std::vector<Uint8> px(size_t(kAtlasW) * kAtlasH * 4, 0);
  auto put = [&](int x, int y, float a) {
    Uint8* p = &px[(size_t(y) * kAtlasW + size_t(x)) * 4];
    p[0] = p[1] = p[2] = premul_ ? Byte(a) : 255;
    p[3] = Byte(a);
  };
  // Distance (in units of the radius) of texel `x, y` from the middle of a square of `size`.
  auto radial = [](int x, int y, int size) {
    float dx = (float(x) + 0.5f) / float(size) * 2 - 1, dy = (float(y) + 0.5f) / float(size) * 2 - 1;
    return std::min(1.0f, std::sqrt(dx * dx + dy * dy));
  };
  const float mid = float(kGlowTexSize) * 0.5f - 0.5f;
  for (int y = 0; y < kGlowTexSize; ++y)
    for (int x = 0; x < kGlowTexSize; ++x) {
      float a = GlowAt(radial(x, y, kGlowTexSize));
      // The four middle texels are solid, so shapes that sample them are drawn flat.
      if (std::abs(float(x) - mid) <= 1 && std::abs(float(y) - mid) <= 1) a = 1;
      put(x, y, a);
    }
  // Each cell keeps a clear texel of border, so neighbours never bleed into one another.
  const float inner = float(kCell) * 0.5f - 1;
  for (int y = 0; y < kCell; ++y)
    for (int x = 0; x < kCell; ++x) {
      const float d = radial(x, y, kCell), texels = d * float(kCell) * 0.5f;
      put(kGlowTexSize + x, y,
          d >= 1 ? 0
                 : std::min(1.0f,
                            (0.5f * GlowAt(d) + Disc(texels, float(kCell) * 0.5f * kStarCore / kGlowReach)) /
                                kStarPeak));
      // A dot: solid to near its rim, a quarter dimmer at the rim than in the middle.
      put(kGlowTexSize + kCell + x, y, Disc(texels, inner) * (1.0f - 0.25f * d));
    }
  for (int y = kCell + 1; y < kAtlasH - 1; ++y)
    for (int x = 0; x < kGlowTexSize; ++x)
      put(kGlowTexSize + x, y, x * 3 < kGlowTexSize * 2 ? kRingFaint : 1);
  SDL_UpdateTexture(glowTex_, nullptr, px.data(), kAtlasW * 4);
  // How far out (in parts of its radius) a glow of each brightness gives half a level of light,
  // with a texel's margin for the filtering; a glow of no light has none.
  glowCut_[0] = 0;
  for (int level = 1; level < 256; ++level) {
    float d = 1;
    while (d > 0 && int(Byte(GlowAt(d))) * level < 127) d -= 1.0f / 256;
    glowCut_[size_t(level)] = std::min(1.0f, d + 2.0f / float(kGlowTexSize));
  }
}

Canvas::~Canvas() {
  if (glowTex_) SDL_DestroyTexture(glowTex_);
}

void Canvas::use(SDL_Texture* tex, SDL_BlendMode mode) {
  if (tex == tex_ && mode == mode_) return;
  // The pending triangles must go out under the old texture and mode before these are replaced.
  flush();
  tex_ = tex;
  mode_ = mode;
}

void Canvas::flush() {
  if (!idx_.empty()) {
    if (tex_) SDL_SetTextureBlendMode(tex_, mode_);
    else SDL_SetRenderDrawBlendMode(r_, mode_);
    SDL_RenderGeometry(r_, tex_, verts_.data(), int(verts_.size()), idx_.data(), int(idx_.size()));
    countGeometry();
  }
  verts_.clear();
  idx_.clear();
  marks_.clear();
  batchLayer_ = layer_;
}

void Canvas::layer(FillLayer layer) {
  if (layer == layer_) return;
  layer_ = layer;
  if (idx_.empty()) batchLayer_ = layer;
  else marks_.push_back({idx_.size(), layer});
}

void Canvas::countFill(FillLayer layer, double pixels) {
  stats_.blendedPixels += pixels;
  stats_.layerPixels[int(layer)] += pixels;
}

void Canvas::beginFrame(float width, float height) {
  stats_ = {};
  layer(FillLayer::kBackdrop);
  screenW_ = width;
  screenH_ = height;
  stats_.screenPixels = std::max(1.0f, width * height);
}

void Canvas::countGeometry() {
  ++stats_.drawCalls;
  stats_.vertices += long(verts_.size());
  if (rec_) {
    DrawOp op{DrawOp::kGeometry, tex_, mode_};
    op.firstVertex = rec_->vertices.size();
    op.vertexCount = verts_.size();
    op.firstIndex = rec_->indices.size();
    op.indexCount = idx_.size();
    rec_->vertices.insert(rec_->vertices.end(), verts_.begin(), verts_.end());
    rec_->indices.insert(rec_->indices.end(), idx_.begin(), idx_.end());
    rec_->ops.push_back(op);
  }
  // Every canvas shape is blended; what falls outside the screen costs no fill.
  if (mode_ == SDL_BLENDMODE_NONE || toTarget_ || screenW_ <= 0) return;
  FillLayer layer = batchLayer_;
  size_t mark = 0;
  for (size_t i = 0; i + 2 < idx_.size(); i += 3) {
    while (mark < marks_.size() && marks_[mark].firstIndex <= i) layer = marks_[mark++].layer;
    const SDL_Vertex &a = verts_[size_t(idx_[i])], &b = verts_[size_t(idx_[i + 1])],
                     &c = verts_[size_t(idx_[i + 2])];
    const float area = ClippedTriangleArea(a.position, b.position, c.position, screenW_, screenH_);
    countFill(layer, area);
    // A glow samples the soft half of the atlas; flat shapes sample its solid middle only.
    auto flat = [](const SDL_Vertex& v) { return v.tex_coord.x == 0.25f && v.tex_coord.y == 0.5f; };
    if (tex_ == glowTex_ && a.tex_coord.x + b.tex_coord.x + c.tex_coord.x < 1.5f &&
        !(flat(a) && flat(b) && flat(c)))
      stats_.glowPixels += area;
  }
}

void Canvas::clear(Color col) {
  // Shapes gathered earlier must be sent first, or they would appear on top of the clear.
  flush();
  SDL_Color c = ToSdl(col);
  SDL_SetRenderDrawColor(r_, c.r, c.g, c.b, c.a);
  SDL_RenderClear(r_);
  ++stats_.drawCalls;
  if (rec_) {
    DrawOp op{DrawOp::kClear};
    op.color = c;
    rec_->ops.push_back(op);
  }
}

void Canvas::setTarget(SDL_Texture* target, float scale) {
  // What has been gathered belongs to the old target.
  flush();
  SDL_SetRenderTarget(r_, target);
  // The scale follows the switch so that it applies to the new target.
  SDL_RenderSetScale(r_, scale, scale);
  toTarget_ = target != nullptr;
  if (rec_) {
    DrawOp op{DrawOp::kTarget, target};
    op.scale = scale;
    rec_->ops.push_back(op);
  }
}

SDL_Color Canvas::shade(const Color& c, bool add) const {
  if (!premul_) return ToSdl(c);
  float a = Clamp(c.a, 0, 1);
  // A colour (1, 0.5, 0) at alpha 0.5 becomes (0.5, 0.25, 0). Plain drawing keeps alpha 0.5, so
  // half of what lies below remains; additive drawing sends alpha 0, so all of it remains and the
  // colour is added.
  return ToSdl({c.r * a, c.g * a, c.b * a, add ? 0.0f : a});
}

void Canvas::useShapes() {
  // Here plain and additive shapes share one batch, as the difference is in their vertex colours.
  // In the fallback a change between them causes a flush.
  if (premul_) use(glowTex_, premulMode_);
  else use(nullptr, userMode_);
}

int Canvas::vertex(Vec2 p, SDL_Color c, float u, float v) {
  if (u < 0) {  // flat shapes: the solid middle of the glow texture
    u = 0.25f;
    v = 0.5f;
  }
  verts_.push_back(SDL_Vertex{{p.x, p.y}, c, {u, v}});
  return int(verts_.size()) - 1;
}

// Larger circles get more sides, within limits: radius 10 gives 16, radius 0 is raised to 12 and
// radius 200 is held at 72.
int Canvas::segmentsFor(float r) { return std::clamp(int(r * 0.6f) + 10, 12, 72); }

void Canvas::disc(Vec2 c, float r, Color inner, Color outer, int segments) {
  if (r <= 0.05f) return;
  useShapes();
  int n = segments > 0 ? segments : segmentsFor(r);
  SDL_Color ci = tone(inner), co = tone(outer);
  int centre = vertex(c, ci);
  int first = int(verts_.size());
  for (int i = 0; i < n; ++i) {
    float a = kTau * float(i) / float(n);
    vertex({c.x + std::cos(a) * r, c.y + std::sin(a) * r}, co);
  }
  for (int i = 0; i < n; ++i) {
    idx_.push_back(centre);
    idx_.push_back(first + i);
    // The modulo joins the last rim point to the first, closing the disc.
    idx_.push_back(first + (i + 1) % n);
  }
}

void Canvas::ring(Vec2 c, float r0, float r1, Color col, float a0, float a1, int segments) {
  if (r1 <= 0.05f || r1 <= r0) return;
  useShapes();
  float span = a1 - a0;
  // An arc gets its share of a full circle's segments: a quarter turn at radius 100 takes 17 of
  // 70. Three is the least.
  int n = segments > 0 ? segments : std::max(3, int(segmentsFor(r1) * std::fabs(span) / kTau));
  SDL_Color sc = tone(col);
  int first = int(verts_.size());
  // There is one more pair of points than segments. A full ring repeats its first pair at the end,
  // so the indices need no wrapping.
  for (int i = 0; i <= n; ++i) {
    float a = a0 + span * float(i) / float(n);
    float ca = std::cos(a), sa = std::sin(a);
    vertex({c.x + ca * r0, c.y + sa * r0}, sc);
    vertex({c.x + ca * r1, c.y + sa * r1}, sc);
  }
  for (int i = 0; i < n; ++i) {
    int k = first + i * 2;
    // Even offsets are inner points and odd ones outer, so k to k + 3 are the four corners of one
    // segment, split into two triangles.
    idx_.insert(idx_.end(), {k, k + 1, k + 3, k, k + 3, k + 2});
  }
}

void Canvas::convex(const Vec2* pts, int n, Color col) {
  if (n < 3) return;
  useShapes();
  SDL_Color sc = tone(col);
  int first = int(verts_.size());
  for (int i = 0; i < n; ++i) vertex(pts[i], sc);
  // Five points give the triangles 0-1-2, 0-2-3 and 0-3-4. A shape with a dent would be filled
  // wrongly; `fan` suits those whose centre sees the whole edge.
  for (int i = 1; i + 1 < n; ++i) idx_.insert(idx_.end(), {first, first + i, first + i + 1});
}

void Canvas::fan(Vec2 centre, const Vec2* pts, int n, Color inner, Color outer) {
  if (n < 3) return;
  useShapes();
  int c = vertex(centre, tone(inner));
  SDL_Color so = tone(outer);
  int first = int(verts_.size());
  for (int i = 0; i < n; ++i) vertex(pts[i], so);
  // Unlike `convex`, this makes as many triangles as points, the last one closing the outline.
  for (int i = 0; i < n; ++i) idx_.insert(idx_.end(), {c, first + i, first + (i + 1) % n});
}

void Canvas::triangle(Vec2 a, Vec2 b, Vec2 c, Color col) {
  useShapes();
  SDL_Color sc = tone(col);
  int i = vertex(a, sc);
  vertex(b, sc);
  vertex(c, sc);
  idx_.insert(idx_.end(), {i, i + 1, i + 2});
}

void Canvas::quad(Vec2 a, Vec2 b, Vec2 c, Vec2 d, Color ca, Color cb, Color cc, Color cd) {
  useShapes();
  int i = vertex(a, tone(ca));
  vertex(b, tone(cb));
  vertex(c, tone(cc));
  vertex(d, tone(cd));
  // The quad is split along a-c, so the corners must be given in order around the edge.
  idx_.insert(idx_.end(), {i, i + 1, i + 2, i, i + 2, i + 3});
}

void Canvas::line(Vec2 a, Vec2 b, float width, Color col) {
  Vec2 d = (b - a).normalized();
  if (d == Vec2{}) return;
  // A perpendicular of half the width: a horizontal line of width 4 reaches 2 pixels to each side
  // of its axis.
  Vec2 n{-d.y * width * 0.5f, d.x * width * 0.5f};
  quad(a + n, b + n, b - n, a - n, col, col, col, col);
}

void Canvas::rect(float x, float y, float w, float h, Color col) {
  quad({x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}, col, col, col, col);
}

void Canvas::rectGradient(float x, float y, float w, float h, Color top, Color bottom) {
  quad({x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}, top, top, bottom, bottom);
}

void Canvas::roundRect(float x, float y, float w, float h, float radius, Color col) {
  if (w <= 0 || h <= 0) return;
  // Half the shorter side is the limit, where opposite corners meet: a 40 x 10 rectangle gets at
  // most 5.
  radius = std::clamp(radius, 0.0f, std::min(w, h) * 0.5f);
  if (radius < 1) return rect(x, y, w, h, col);
  useShapes();
  SDL_Color sc = tone(col);
  // A radius of 12 gives 7 segments per corner, and from 27 upwards the limit of 12 applies.
  const int perCorner = std::clamp(int(radius / 3) + 3, 4, 12);
  int c = vertex({x + w * 0.5f, y + h * 0.5f}, sc);
  int first = int(verts_.size());
  const Vec2 centres[4] = {{x + w - radius, y + radius},
                           {x + w - radius, y + h - radius},
                           {x + radius, y + h - radius},
                           {x + radius, y + radius}};
  for (int k = 0; k < 4; ++k) {
    // With y pointing down, minus a quarter turn points up. The corners follow `centres` clockwise
    // from the top right, and the straight sides arise where one corner's last point joins the
    // next one's first.
    float start = -kTau / 4 + kTau / 4 * float(k);
    for (int i = 0; i <= perCorner; ++i) {
      float a = start + kTau / 4 * float(i) / float(perCorner);
      vertex({centres[k].x + std::cos(a) * radius, centres[k].y + std::sin(a) * radius}, sc);
    }
  }
  int n = int(verts_.size()) - first;
  // The points of all four corners form one closed outline, filled from the middle.
  for (int i = 0; i < n; ++i) idx_.insert(idx_.end(), {c, first + i, first + (i + 1) % n});
}

void Canvas::roundRectOutline(float x, float y, float w, float h, float radius, float width, Color col) {
  if (w <= 0 || h <= 0) return;
  radius = std::clamp(radius, width, std::min(w, h) * 0.5f);
  float ri = radius - width;
  // The lines run half their width inside the edge, so the outline stays within the rectangle.
  // They end where the arcs begin, since an overlap would show as a darker or brighter patch in
  // translucent colours.
  line({x + radius, y + width * 0.5f}, {x + w - radius, y + width * 0.5f}, width, col);
  line({x + radius, y + h - width * 0.5f}, {x + w - radius, y + h - width * 0.5f}, width, col);
  line({x + width * 0.5f, y + radius}, {x + width * 0.5f, y + h - radius}, width, col);
  line({x + w - width * 0.5f, y + radius}, {x + w - width * 0.5f, y + h - radius}, width, col);
  ring({x + w - radius, y + radius}, ri, radius, col, -kTau / 4, 0);
  ring({x + w - radius, y + h - radius}, ri, radius, col, 0, kTau / 4);
  ring({x + radius, y + h - radius}, ri, radius, col, kTau / 4, kTau / 2);
  ring({x + radius, y + radius}, ri, radius, col, kTau / 2, kTau * 0.75f);
}

void Canvas::glow(Vec2 c, float r, Color col) { glowStreak(c, {1, 0}, r, r, col); }

void Canvas::glowStreak(Vec2 c, Vec2 dir, float len, float r, Color col) {
  if (r <= 0.2f || col.a <= 0.003f) return;
  if (!glowTex_) {
    // Without the texture a few stacked translucent discs give a softer edge.
    SDL_BlendMode m = userMode_;
    userMode_ = SDL_BLENDMODE_ADD;
    for (int i = 3; i >= 1; --i) disc(c, r * float(i) / 3, col.withAlpha(col.a * 0.25f));
    userMode_ = m;
    return;
  }
  use(glowTex_, premul_ ? premulMode_ : SDL_BLENDMODE_ADD);
  const SDL_Color sc = shade(col, true);
  // Light under half a level rounds to nothing on the screen: a faint glow ends where its light
  // does, well inside the texture's rim, and the ring beyond costs no fill.
  const int level = premul_ ? std::max({sc.r, sc.g, sc.b}) : std::max({sc.r, sc.g, sc.b}) * sc.a / 255;
  const float reach = glowCut_[size_t(level)];
  if (reach <= 0) return;
  len *= kGlowReach * reach;
  r *= kGlowReach * reach;
  // The texture is zero outside its inscribed circle: the glow is the polygon around that
  // circle, which spares the square's corners. Each side more costs two triangles, so small
  // glows keep the square and only large ones go round.
  const float shortSide = std::min(len, r);
  const int sides = shortSide < 16 ? 4 : shortSide < 64 ? 8 : 16;
  const float out = 1.0f / std::cos(kTau / float(sides * 2));  // the polygon's corner radius
  const Vec2 ax = dir * len, ay{-dir.y * r, dir.x * r};
  const int first = int(verts_.size());
  for (int k = 0; k < sides; ++k) {
    const float a = kTau * (float(k) + 0.5f) / float(sides);
    // Its corners lie on the square's sides, so their texture coordinates stay within the glow.
    const float u = std::clamp(std::cos(a) * out, -1.0f, 1.0f),
                v = std::clamp(std::sin(a) * out, -1.0f, 1.0f);
    vertex(c + ax * u + ay * v, sc, 0.25f + 0.25f * reach * u, 0.5f + 0.5f * reach * v);
  }
  for (int k = 1; k + 1 < sides; ++k) idx_.insert(idx_.end(), {first, first + k, first + k + 1});
}

void Canvas::atlasQuad(Vec2 c, Vec2 ax, Vec2 ay, SDL_Color sc, SDL_FRect uv) {
  int i = vertex(c - ax - ay, sc, uv.x, uv.y);
  vertex(c + ax - ay, sc, uv.x + uv.w, uv.y);
  vertex(c + ax + ay, sc, uv.x + uv.w, uv.y + uv.h);
  vertex(c - ax + ay, sc, uv.x, uv.y + uv.h);
  idx_.insert(idx_.end(), {i, i + 1, i + 2, i, i + 2, i + 3});
}

void Canvas::starPoint(Vec2 c, float r, Color col) {
  if (!glowTex_) {
    glow(c, r, col.withAlpha(col.a * 0.5f));
    disc(c, r * kStarCore, col, col, 6);
    return;
  }
  if (r <= 0.2f || col.a <= 0.003f) return;
  use(glowTex_, premul_ ? premulMode_ : SDL_BLENDMODE_ADD);
  r *= kGlowReach;
  atlasQuad(c, {r, 0}, {0, r}, shade(col.withAlpha(col.a * kStarPeak), true), {0.5f, 0, 0.25f, 0.5f});
}

void Canvas::dot(Vec2 c, float r, Color col) {
  if (!glowTex_) {
    disc(c, r, col, col.withAlpha(col.a * 0.75f), 8);
    return;
  }
  if (r <= 0.05f || col.a <= 0.003f) return;
  use(glowTex_, premul_ ? premulMode_ : SDL_BLENDMODE_ADD);
  // The dot fills its cell but for a texel of border.
  const float cellR = r * float(kCell) / (float(kCell) - 2);
  atlasQuad(c, {cellR, 0}, {0, cellR}, shade(col, true), {0.75f, 0, 0.25f, 0.5f});
}

void Canvas::popRing(Vec2 c, float r0, float r1, Color col, int segments) {
  if (r1 <= 0.05f || r1 <= r0) return;
  if (!glowTex_ || r0 < 0) {
    const float mid = r0 + (r1 - r0) * 2 / 3;
    SDL_BlendMode m = userMode_;
    userMode_ = SDL_BLENDMODE_ADD;
    ring(c, mid, r1, col, 0, kTau, segments);
    ring(c, r0, mid, col.withAlpha(col.a * kRingFaint), 0, kTau, segments);
    userMode_ = m;
    return;
  }
  use(glowTex_, premul_ ? premulMode_ : SDL_BLENDMODE_ADD);
  const int n = std::max(3, segments);
  const SDL_Color sc = shade(col, true);
  // Across the strip the texture holds both bands: one strip of quads draws what two rings did.
  const float u0 = (float(kGlowTexSize) + 0.5f) / float(kAtlasW),
              u1 = (float(kAtlasW) - 0.5f) / float(kAtlasW), v = 0.75f;
  const int first = int(verts_.size());
  for (int i = 0; i <= n; ++i) {
    const float a = kTau * float(i) / float(n), ca = std::cos(a), sa = std::sin(a);
    vertex({c.x + ca * r0, c.y + sa * r0}, sc, u0, v);
    vertex({c.x + ca * r1, c.y + sa * r1}, sc, u1, v);
  }
  for (int i = 0; i < n; ++i) {
    const int k = first + i * 2;
    idx_.insert(idx_.end(), {k, k + 1, k + 3, k, k + 3, k + 2});
  }
}

void Canvas::texture(SDL_Texture* t, const SDL_FRect& dst, Color tint) {
  // This value stays in use if the texture's own mode cannot be read.
  SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
  SDL_GetTextureBlendMode(t, &mode);
  copy(t, dst, mode, ToSdl(tint));
}

void Canvas::opaqueCopy(SDL_Texture* t, const SDL_FRect& dst) {
  copy(t, dst, SDL_BLENDMODE_NONE, {255, 255, 255, 255});
}

void Canvas::copy(SDL_Texture* t, const SDL_FRect& dst, SDL_BlendMode mode, SDL_Color mod) {
  flush();
  SDL_SetTextureBlendMode(t, mode);
  SDL_SetTextureColorMod(t, mod.r, mod.g, mod.b);
  SDL_SetTextureAlphaMod(t, mod.a);
  SDL_RenderCopyF(r_, t, nullptr, &dst);
  ++stats_.drawCalls;
  if (rec_) {
    DrawOp op{DrawOp::kCopy, t, mode, mod};
    op.dst = dst;
    rec_->ops.push_back(op);
  }
  if (mode == SDL_BLENDMODE_NONE || toTarget_ || screenW_ <= 0) return;
  const float x0 = std::max(0.0f, dst.x), y0 = std::max(0.0f, dst.y);
  const float x1 = std::min(screenW_, dst.x + dst.w), y1 = std::min(screenH_, dst.y + dst.h);
  if (x1 <= x0 || y1 <= y0) return;
  const double area = double(x1 - x0) * double(y1 - y0);
  countFill(layer_, area);
  stats_.texturePixels += area;
}

}  // namespace ld::sdl
