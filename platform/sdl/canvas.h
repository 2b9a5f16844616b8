#pragma once
// Batched triangle drawing on an SDL renderer, in logical screen pixels (y down). Shapes are
// gathered into one vertex list and sent with SDL_RenderGeometry whenever the texture or the
// blend mode changes, so a frame costs a few dozen draw calls however busy the scene is.
#include <SDL.h>

#include <array>
#include <vector>

#include "platform/math.h"
#include "platform/presenter.h"
#include "platform/sdl/draw_record.h"
#include "platform/sdl/shapes.h"
#include "platform/sdl/ui_layout.h"

namespace ld::sdl {

/// A colour with premultiplied-free float channels, clamped when converted for SDL.
SDL_Color ToSdl(const Color& c);

/// Makes `screen`'s logical pixels cover the renderer's whole output (no bars); call before
/// drawing a frame, with the layout fitted to that output.
void FitRenderer(SDL_Renderer* r, const ScreenLayout& screen);

/// What a canvas sent to the renderer since its frame began.
struct CanvasStats {
  long vertices = 0;         ///< vertices sent as geometry
  long drawCalls = 0;        ///< geometry batches, copies and clears
  double blendedPixels = 0;  ///< logical pixels of blended primitives that land on the screen
  double screenPixels = 1;   ///< the logical screen's area
  double layerPixels[int(FillLayer::kCount)] = {};  ///< the blended pixels of each layer
  double glowPixels = 0;                            ///< the blended pixels of soft glows
  double texturePixels = 0;                         ///< the blended pixels of copied textures
  /// The blended fill in whole screens.
  double blendedScreens() const { return blendedPixels / screenPixels; }
};

/// Gathers triangles and flushes them in as few SDL calls as the blend and texture changes allow.
class Canvas final : public Shapes {
 public:
  /// Makes a canvas on `r` and builds the soft-glow texture; call once the renderer exists.
  explicit Canvas(SDL_Renderer* r);
  /// Frees the glow texture (before the renderer goes).
  ~Canvas() override;
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  /// The renderer it draws with.
  SDL_Renderer* renderer() const { return r_; }
  /// Sends what has been gathered; call before any direct SDL drawing and before presenting.
  void flush();
  /// Starts counting a frame drawn on a logical screen of `width` x `height`; call before drawing.
  void beginFrame(float width, float height);
  /// What this frame has sent so far (complete once flushed).
  const CanvasStats& stats() const { return stats_; }
  /// Keeps every renderer call from now on in `rec` (null stops keeping them).
  void record(DrawRecord* rec) { rec_ = rec; }
  /// Counts the fill of what is drawn from now on towards `layer`; call between shapes.
  void layer(FillLayer layer);
  /// Fills the whole target with `col`, unblended (flushes first).
  void clear(Color col);
  /// Draws into texture `target` (null: the window) at render scale `scale` (flushes first).
  void setTarget(SDL_Texture* target, float scale);
  /// Switches to plain alpha-blended shapes.
  void normal() override { userMode_ = SDL_BLENDMODE_BLEND; }
  /// Switches to additive blending (glows, sparks, trails).
  void additive() override { userMode_ = SDL_BLENDMODE_ADD; }

  /// A filled disc with a centre colour fading to an edge colour.
  void disc(Vec2 c, float r, Color inner, Color outer, int segments = 0) override;
  /// A filled disc of one colour.
  void disc(Vec2 c, float r, Color col) { disc(c, r, col, col); }
  /// A ring between radii `r0` and `r1`, optionally only the arc from `a0` to `a1` (radians).
  void ring(Vec2 c, float r0, float r1, Color col, float a0 = 0, float a1 = 6.2831853f,
            int segments = 0) override;
  /// A convex polygon filled from its first point.
  void convex(const Vec2* pts, int n, Color col) override;
  /// A polygon filled as a fan from `centre`, with a centre colour and an edge colour.
  void fan(Vec2 centre, const Vec2* pts, int n, Color inner, Color outer) override;
  /// A triangle.
  void triangle(Vec2 a, Vec2 b, Vec2 c, Color col) override;
  /// A quad given corner by corner, each with its colour.
  void quad(Vec2 a, Vec2 b, Vec2 c, Vec2 d, Color ca, Color cb, Color cc, Color cd) override;
  /// A thick straight line with square ends.
  void line(Vec2 a, Vec2 b, float width, Color col) override;
  /// An axis-aligned rectangle (x, y is the top left corner).
  void rect(float x, float y, float w, float h, Color col) override;
  /// A rectangle filled with a vertical gradient.
  void rectGradient(float x, float y, float w, float h, Color top, Color bottom) override;
  /// An axis-aligned rectangle with rounded corners.
  void roundRect(float x, float y, float w, float h, float radius, Color col) override;
  /// The outline of a rounded rectangle.
  void roundRectOutline(float x, float y, float w, float h, float radius, float width, Color col) override;
  /// A soft radial glow of radius `r` (additive; the colour's alpha is its strength).
  void glow(Vec2 c, float r, Color col) override;
  /// A soft glow stretched along `dir` (unit vector): `len` half-length, `r` half-width.
  void glowStreak(Vec2 c, Vec2 dir, float len, float r, Color col) override;
  /// A star's point of light: a glow of radius `r` at half `col`'s strength around a small core in
  /// full `col` (additive, one quad).
  void starPoint(Vec2 c, float r, Color col);
  /// A small round dot of radius `r`, a quarter dimmer at its rim (additive, one quad).
  void dot(Vec2 c, float r, Color col);
  /// A burst's ring from `r0` to `r1`: its outer third in `col`, its inner two thirds at 2/7 of
  /// `col`'s strength, `segments` around (additive).
  void popRing(Vec2 c, float r0, float r1, Color col, int segments);
  /// Draws a texture into the rectangle with the colour as its tint (flushes first).
  void texture(SDL_Texture* t, const SDL_FRect& dst, Color tint);
  /// Copies a texture into the rectangle as it is, replacing what lies below (flushes first).
  void opaqueCopy(SDL_Texture* t, const SDL_FRect& dst);

 private:
  void use(SDL_Texture* tex, SDL_BlendMode mode);
  void useShapes();
  SDL_Color shade(const Color& c, bool add) const;
  SDL_Color tone(const Color& c) const { return shade(c, userMode_ == SDL_BLENDMODE_ADD); }
  int vertex(Vec2 p, SDL_Color c, float u = -1, float v = -1);
  static int segmentsFor(float r);
  void atlasQuad(Vec2 c, Vec2 ax, Vec2 ay, SDL_Color sc, SDL_FRect uv);
  void copy(SDL_Texture* t, const SDL_FRect& dst, SDL_BlendMode mode, SDL_Color mod);
  void countGeometry();
  void countFill(FillLayer layer, double pixels);

  SDL_Renderer* r_;
  SDL_Texture* glowTex_ = nullptr;
  std::array<float, 256> glowCut_{};  // by a glow's brightest channel, where its light ends
  SDL_Texture* tex_ = nullptr;
  SDL_BlendMode mode_ = SDL_BLENDMODE_BLEND;
  SDL_BlendMode userMode_ = SDL_BLENDMODE_BLEND;  // the mode untextured shapes are drawn in
  SDL_BlendMode premulMode_ = SDL_BLENDMODE_BLEND;
  bool premul_ = false;  // colours premultiplied, one blend mode for everything
  std::vector<SDL_Vertex> verts_;
  std::vector<int> idx_;
  CanvasStats stats_;
  float screenW_ = 0, screenH_ = 0;  // where blended fill counts (0: not counting)
  bool toTarget_ = false;            // fill into a texture is not the screen's
  DrawRecord* rec_ = nullptr;
  // Where the batch's triangles change layer: the first index of each, and the layer it opens.
  struct LayerMark {
    size_t firstIndex;
    FillLayer layer;
  };
  std::vector<LayerMark> marks_;
  FillLayer layer_ = FillLayer::kBackdrop;       // the layer shapes are counted in now
  FillLayer batchLayer_ = FillLayer::kBackdrop;  // the layer the gathered batch starts in
};

}  // namespace ld::sdl
