#pragma once
// The boxes of every collider in a physics world, in one flat list, so that a ray reads an array
// instead of walking the broad-phase tree; for the physics world only (physics.cpp).
#include <box2d/box2d.h>

#include <vector>

namespace ld {

/// What a ray met, read from the boxes: an answer only when `plain`.
struct RayBoxesHit {
  b2Fixture* inside = nullptr;   ///< the one collider holding the origin, if any
  b2Fixture* closest = nullptr;  ///< else the nearest collider the ray meets, if any
  float fraction = 1;            ///< where along the ray `closest` is met
  /// False when the tree's order must decide: more than one collider holds the origin, or two
  /// are met so nearly at once that rounding could pick either.
  bool plain = true;
};

/// The colliders' boxes of one world as they were when last read, read again when stale.
class RayBoxes {
 public:
  /// Room for a busy arena, so that reading the boxes in play allocates nothing.
  RayBoxes();
  /// Marks the boxes stale: a body or collider moved, came or went. Any time.
  void forget() { fresh_ = false; }
  /// What a ray from `p1` to `p2` meets among the enabled colliders of `world` as they are now.
  RayBoxesHit cast(b2World& world, const b2Vec2& p1, const b2Vec2& p2);

 private:
  struct Shape {
    b2Fixture* fixture;
    int32 child;
  };
  void read(b2World& world);
  // The boxes' edges, each in a list of its own so that a ray's first pass runs over plain
  // arrays of numbers, and the shapes they hold, at the same places.
  std::vector<float> left_, bottom_, right_, top_;
  std::vector<Shape> shapes_;
  std::vector<int> overlaps_;  // per box: 1 when it overlaps a ray's own box
  std::vector<int> near_;      // the boxes that do
  bool fresh_ = false;
};

}  // namespace ld
