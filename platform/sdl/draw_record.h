#pragma once
// What a canvas sent to its renderer in one frame, kept so the very same frame can be drawn
// again with nothing but plain SDL calls: the bare limit a painter's own cost is measured against.
#include <SDL.h>

#include <vector>

namespace ld::sdl {

/// One renderer call of a frame, with its vertices and indices in the record's shared lists.
struct DrawOp {
  enum Kind { kClear, kGeometry, kCopy, kTarget } kind = kGeometry;
  SDL_Texture* texture = nullptr;  ///< the texture drawn, copied or made the target (null: window)
  SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
  SDL_Color color{0, 0, 0, 255};  ///< the clear colour, or the copy's colour and alpha mod
  SDL_FRect dst{};                ///< where a copy goes
  float scale = 1;                ///< the render scale a target switch sets
  size_t firstVertex = 0, vertexCount = 0, firstIndex = 0, indexCount = 0;
};

/// The renderer calls of one frame, in order. The textures stay owned by the painters: replay a
/// record only while the frame it came from could still be drawn.
struct DrawRecord {
  std::vector<DrawOp> ops;
  std::vector<SDL_Vertex> vertices;
  std::vector<int> indices;
  /// Forgets everything recorded.
  void clear() {
    ops.clear();
    vertices.clear();
    indices.clear();
  }
};

/// Makes the calls of `rec` on `r` as they were made (the caller presents).
void ReplayDrawRecord(SDL_Renderer* r, const DrawRecord& rec);

/// The area of triangle `a b c` that lies inside the rectangle from 0,0 to `w`,`h`.
float ClippedTriangleArea(SDL_FPoint a, SDL_FPoint b, SDL_FPoint c, float w, float h);

}  // namespace ld::sdl
