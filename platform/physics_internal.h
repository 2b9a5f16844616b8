#pragma once
// The engine's own reach into the physics components: the Box2D handles, the pending move
// requests and the transform's moved-by-code flag. For platform/ sources and the engine's
// tests only; no game folder includes it.
#include "platform/object.h"
#include "platform/physics.h"

class b2World;

namespace ld {

/// Grows a Box2D world's pools for busy play and leaves the world as fresh; only while it is empty.
void GrowPoolsAhead(b2World& world);

/// What physics.h and object.h keep private from the game; platform/ and its tests only.
struct PhysicsAccess {
  /// The body's Box2D body (a b2Body*), or null while it is in no world; any time.
  static void* handle(const Rigidbody2D& rb) { return rb.handle_; }
  /// Sets the body's Box2D body; the physics world only.
  static void setHandle(Rigidbody2D& rb, void* h) { rb.handle_ = h; }
  /// The collider's first Box2D fixture (a b2Fixture*), or null while it is in no world; any time.
  static void* handle(const Collider2D& c) { return c.handle_; }
  /// Sets the collider's first Box2D fixture; the physics world only.
  static void setHandle(Collider2D& c, void* h) { c.handle_ = h; }
  /// Where movePosition asked the body to go at the next step, or null when it did not; any time.
  static const Vec2* pendingMove(const Rigidbody2D& rb) { return rb.hasMove_ ? &rb.movePos_ : nullptr; }
  /// The rotation moveRotation asked for at the next step, or null when it did not; any time.
  static const float* pendingRotation(const Rigidbody2D& rb) {
    return rb.hasMoveRot_ ? &rb.moveRot_ : nullptr;
  }
  /// Forgets the pending move and rotation requests; any time.
  static void dropPendingMove(Rigidbody2D& rb) { rb.hasMove_ = rb.hasMoveRot_ = false; }
  /// Whether code wrote the transform (or a parent's) since its body last took it; any time.
  static bool movedByCode(const Transform& t) { return t.dirty_; }
};

}  // namespace ld
