// Replaying a recorded frame, and the fill a triangle really costs on screen.
#include "platform/sdl/draw_record.h"

#include <cmath>

namespace ld::sdl {

void ReplayDrawRecord(SDL_Renderer* r, const DrawRecord& rec) {
  for (const DrawOp& op : rec.ops) {
    switch (op.kind) {
      case DrawOp::kClear:
        SDL_SetRenderDrawColor(r, op.color.r, op.color.g, op.color.b, op.color.a);
        SDL_RenderClear(r);
        break;
      case DrawOp::kGeometry:
        if (op.texture) SDL_SetTextureBlendMode(op.texture, op.mode);
        else SDL_SetRenderDrawBlendMode(r, op.mode);
        // Indices count from the op's own first vertex, because the vertex pointer is already
        // moved there: with firstVertex 120, index 2 means vertices[122].
        SDL_RenderGeometry(r, op.texture, rec.vertices.data() + op.firstVertex, int(op.vertexCount),
                           rec.indices.data() + op.firstIndex, int(op.indexCount));
        break;
      case DrawOp::kCopy:
        SDL_SetTextureBlendMode(op.texture, op.mode);
        SDL_SetTextureColorMod(op.texture, op.color.r, op.color.g, op.color.b);
        SDL_SetTextureAlphaMod(op.texture, op.color.a);
        SDL_RenderCopyF(r, op.texture, nullptr, &op.dst);
        break;
      case DrawOp::kTarget:
        SDL_SetRenderTarget(r, op.texture);
        // Comes after the target switch, because SDL resets the scale when a texture becomes the
        // target.
        SDL_RenderSetScale(r, op.scale, op.scale);
        break;
    }
  }
}

float ClippedTriangleArea(SDL_FPoint a, SDL_FPoint b, SDL_FPoint c, float w, float h) {
  auto inside = [&](SDL_FPoint p) { return p.x >= 0 && p.y >= 0 && p.x <= w && p.y <= h; };
  // The rectangle is convex, so three corners inside leave nothing to clip.
  if (inside(a) && inside(b) && inside(c))
    return std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
  // Clipped edge by edge against the four sides; a triangle gains at most one corner per side.
  SDL_FPoint buf[2][9];
  int n = 3;
  buf[0][0] = a;
  buf[0][1] = b;
  buf[0][2] = c;
  for (int side = 0; side < 4; ++side) {
    const SDL_FPoint* in = buf[side % 2];
    SDL_FPoint* out = buf[(side + 1) % 2];
    // Signed distance to the current side: zero or more is kept.
    auto dist = [&](SDL_FPoint p) {
      switch (side) {
        case 0:
          return p.x;
        case 1:
          return w - p.x;
        case 2:
          return p.y;
        default:
          return h - p.y;
      }
    };
    int m = 0;
    for (int i = 0; i < n; ++i) {
      SDL_FPoint p = in[i], q = in[(i + 1) % n];
      float dp = dist(p), dq = dist(q);
      if (dp >= 0) out[m++] = p;
      if ((dp >= 0) != (dq >= 0)) {
        // The signs differ, so the divisor is not zero: distances -10 and 10 give t = 0.5, the
        // middle of the edge.
        float t = dp / (dp - dq);
        out[m++] = {p.x + (q.x - p.x) * t, p.y + (q.y - p.y) * t};
      }
    }
    n = m;
    if (n < 3) return 0;
  }
  // Side 3 writes to buf[0], so the final polygon is there after the four passes.
  const SDL_FPoint* poly = buf[0];
  float twice = 0;
  for (int i = 0; i < n; ++i) {
    SDL_FPoint p = poly[i], q = poly[(i + 1) % n];
    // Shoelace sum, whose sign follows the winding. With w and h 100, (-10,0) (10,0) (10,20) is
    // clipped to (0,0) (10,0) (10,20) (0,10): the sum is 200 + 100 = 300, the area 150.
    twice += p.x * q.y - q.x * p.y;
  }
  return std::fabs(twice) * 0.5f;
}

}  // namespace ld::sdl
