// A ray over a flat list of collider boxes. Which collider a ray meets is decided by shape alone
// except in two cases, where the broad-phase tree's order picks: two colliders holding the
// origin (the tree's first one wins), and two met at the same distance (the tree's last one
// wins). Those are reported as not plain, and the caller asks the tree.
#include "platform/ray_boxes.h"

#include <algorithm>
#include <limits>

namespace ld {

namespace {

// Boxes are widened by this much before a ray is tested against them, so that rounding at a
// box's edge never hides a collider the shape test would meet.
constexpr float kBoxSlack = b2_linearSlop;
// Two hits nearer to each other than this share of the ray leave the pick to the tree.
constexpr float kTie = 1e-4f;
// Room for a busy arena's boxes.
constexpr std::size_t kRoom = 512;

}  // namespace

RayBoxes::RayBoxes() {
  boxes_.reserve(kRoom);
  shapes_.reserve(kRoom);
  near_.reserve(kRoom);
}

void RayBoxes::read(b2World& world) {
  boxes_.clear();
  shapes_.clear();
  for (b2Body* b = world.GetBodyList(); b; b = b->GetNext()) {
    if (!b->IsEnabled()) continue;  // a disabled body has no shapes in the broad phase
    for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext())
      for (int32 i = 0; i < f->GetShape()->GetChildCount(); ++i) {
        boxes_.push_back(f->GetAABB(i));  // holds the shape where its body is now
        shapes_.push_back({f, i});
      }
  }
  near_.resize(boxes_.size());
  fresh_ = true;
}

RayBoxesHit RayBoxes::cast(b2World& world, const b2Vec2& p1, const b2Vec2& p2) {
  if (!fresh_) read(world);
  const b2Vec2 slack(kBoxSlack, kBoxSlack);
  const b2Vec2 lo = b2Min(p1, p2) - slack, hi = b2Max(p1, p2) + slack;
  // Without branches: most boxes are far from the ray.
  const b2AABB* box = boxes_.data();
  int* near = near_.data();
  const int count = int(boxes_.size());
  int n = 0;
  for (int i = 0; i < count; ++i) {
    near[n] = i;
    n += int(box[i].lowerBound.x <= hi.x) & int(box[i].lowerBound.y <= hi.y) &
         int(box[i].upperBound.x >= lo.x) & int(box[i].upperBound.y >= lo.y);
  }
  b2Vec2 along = p2 - p1;
  const float length = along.Normalize();
  const b2Vec2 across = b2Cross(1.0f, along), acrossAbs = b2Abs(across), alongAbs = b2Abs(along);
  b2RayCastInput input;
  input.p1 = p1;
  input.p2 = p2;
  input.maxFraction = 1;
  RayBoxesHit hit;
  int holding = 0;
  float next = std::numeric_limits<float>::infinity();  // the second nearest hit
  for (int k = 0; k < n; ++k) {
    const b2AABB& b = box[near[k]];
    const b2Vec2 centre = b.GetCenter() - p1, extents = b.GetExtents();
    // The line through the ray passes the box by more than the slack: no shape inside is met.
    if (b2Abs(b2Dot(across, centre)) - b2Dot(acrossAbs, extents) > kBoxSlack) continue;
    const bool aroundOrigin =
        b2Abs(centre.x) <= extents.x + kBoxSlack && b2Abs(centre.y) <= extents.y + kBoxSlack;
    const Shape& shape = shapes_[size_t(near[k])];
    if (aroundOrigin && shape.fixture->TestPoint(p1)) {
      if (holding++ == 0) hit.inside = shape.fixture;
      continue;
    }
    if (holding > 0) continue;  // a collider holding the origin is met first
    // The box begins beyond any hit that could still be the nearest or tie with it.
    if (b2Dot(along, centre) - b2Dot(alongAbs, extents) > input.maxFraction * length + kBoxSlack) continue;
    // A shape's hit is where it is whatever the limit: the limit only turns away farther ones.
    b2RayCastOutput out;
    if (!shape.fixture->RayCast(&out, input, shape.child)) continue;
    if (!hit.closest || out.fraction < hit.fraction) {
      if (hit.closest) next = hit.fraction;
      hit.closest = shape.fixture;
      hit.fraction = out.fraction;
      input.maxFraction = std::min(1.0f, hit.fraction + 2 * kTie);
    } else {
      next = std::min(next, out.fraction);
    }
  }
  if (holding > 0) {
    hit.closest = nullptr;
    hit.plain = holding == 1;
  } else if (hit.closest) {
    hit.plain = next - hit.fraction > kTie;
  }
  return hit;
}

}  // namespace ld
