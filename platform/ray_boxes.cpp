// A ray over a flat list of collider boxes. Which collider a ray meets is decided by shape alone
// except in two cases, where the broad-phase tree's walk picks: two colliders holding the origin
// (the walk's first one wins), and two met at nearly the same distance (the walk's order and its
// rounding pick). Those are reported as not plain, and the caller walks the tree.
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
  for (auto* edges : {&left_, &bottom_, &right_, &top_}) edges->reserve(kRoom);
  shapes_.reserve(kRoom);
  overlaps_.reserve(kRoom);
  near_.reserve(kRoom);
}

void RayBoxes::read(b2World& world) {
  // The broad phase holds one proxy per shape of an enabled body, as many as the boxes read here.
  std::size_t n = 0;
  auto fit = [&](std::size_t room) {
    for (auto* edges : {&left_, &bottom_, &right_, &top_}) edges->resize(room);
    shapes_.resize(room);
  };
  fit(std::size_t(world.GetProxyCount()));
  for (b2Body* b = world.GetBodyList(); b; b = b->GetNext()) {
    if (!b->IsEnabled()) continue;  // a disabled body has no shapes in the broad phase
    for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
      const int32 children = f->GetType() == b2Shape::e_chain ? f->GetShape()->GetChildCount() : 1;
      for (int32 i = 0; i < children; ++i, ++n) {
        if (n == shapes_.size()) fit(2 * n + 1);
        const b2AABB& box = f->GetAABB(i);  // holds the shape where its body is now
        left_[n] = box.lowerBound.x;
        bottom_[n] = box.lowerBound.y;
        right_[n] = box.upperBound.x;
        top_[n] = box.upperBound.y;
        shapes_[n] = {f, i};
      }
    }
  }
  fit(n);
  overlaps_.resize(n);
  near_.resize(n);
  fresh_ = true;
}

RayBoxesHit RayBoxes::cast(b2World& world, const b2Vec2& p1, const b2Vec2& p2) {
  if (!fresh_) read(world);
  const b2Vec2 slack(kBoxSlack, kBoxSlack);
  const b2Vec2 lo = b2Min(p1, p2) - slack, hi = b2Max(p1, p2) + slack;
  // Without branches, over plain arrays: most boxes are far from the ray.
  const int count = int(shapes_.size());
  const float* left = left_.data();
  const float* bottom = bottom_.data();
  const float* right = right_.data();
  const float* top = top_.data();
  int* overlaps = overlaps_.data();
  for (int i = 0; i < count; ++i)
    overlaps[i] = int(left[i] <= hi.x) & int(bottom[i] <= hi.y) & int(right[i] >= lo.x) & int(top[i] >= lo.y);
  int* near = near_.data();
  int n = 0;
  for (int i = 0; i < count; ++i) {
    near[n] = i;
    n += overlaps[i];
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
    const int at = near[k];
    const b2Vec2 centre(0.5f * (left[at] + right[at]) - p1.x, 0.5f * (bottom[at] + top[at]) - p1.y);
    const b2Vec2 extents(0.5f * (right[at] - left[at]), 0.5f * (top[at] - bottom[at]));
    // The line through the ray passes the box by more than the slack: no shape inside is met.
    if (b2Abs(b2Dot(across, centre)) - b2Dot(acrossAbs, extents) > kBoxSlack) continue;
    const bool aroundOrigin =
        b2Abs(centre.x) <= extents.x + kBoxSlack && b2Abs(centre.y) <= extents.y + kBoxSlack;
    const Shape& shape = shapes_[size_t(at)];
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
