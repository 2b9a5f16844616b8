#pragma once
// 2D physics components. The physics engine stays behind these types: game code sees bodies,
// colliders and ray hits only. Contacts found during a step are delivered after it (Runtime).
#include <memory>
#include <string>
#include <vector>

#include "component.h"
#include "math.h"

namespace ld {

class PhysicsWorld;
class Collider2D;

/// How a body moves: pushed by forces and contacts, moved by code only, or fixed.
enum class BodyType { Dynamic, Kinematic, Static };

/// A 2D physics body. Position and rotation follow the object's transform: a transform written
/// by code is carried to the body before the next step, and the body's motion is written back
/// after each step.
class Rigidbody2D : public Component {
  LD_COMPONENT(Rigidbody2D)
 public:
  std::string bodyType = "dynamic";  ///< "dynamic", "kinematic" or "static"
  float mass = 1;
  float linearDrag = 0;
  float angularDrag = 0.05f;
  float gravityScale = 1;
  bool fixedRotation = false;
  bool bullet = false;  ///< continuous collision for fast bodies

  void Describe(FieldList& f) override;
  ~Rigidbody2D() override;
  Rigidbody2D() = default;
  Rigidbody2D(const Rigidbody2D& o);

  BodyType type() const;
  /// The body's position (the transform's x and y).
  Vec2 position() const;
  /// The body's rotation in degrees.
  float rotation() const;
  Vec2 velocity() const;
  void setVelocity(Vec2 v);
  float angularVelocity() const;  ///< degrees per second
  void setAngularVelocity(float degPerSecond);
  /// Requests a move to `p` at the next step; a later request in the same step replaces it.
  void MovePosition(Vec2 p);
  /// Requests a rotation to `degrees` at the next step; a later request replaces it.
  void MoveRotation(float degrees);
  /// Applies a continuous force for the next step (velocity change = force * step / mass).
  void AddForce(Vec2 force);

  /// Engine side: the world's handle for this body (opaque).
  void* handle = nullptr;
  /// Engine side: a pending move request.
  bool hasMove = false;
  Vec2 movePos{};
  bool hasMoveRot = false;
  float moveRot = 0;
  Vec2 pendingForce{};
  /// Engine side: velocities kept while the body is not in a world yet.
  Vec2 storedVelocity{};
  float storedAngular = 0;
  /// Engine side: the body's last two positions after physics steps (for drawing between steps).
  Vec2 prevPos{}, currPos{};
  float prevRot = 0, currRot = 0;
  bool hasHistory = false;
};

/// Base of the collider shapes. The trigger flag may be switched at run time.
class Collider2D : public Component {
 public:
  Collider2D() = default;
  Collider2D(const Collider2D& o);
  ~Collider2D() override;
  bool isTrigger() const { return trigger_; }
  void setTrigger(bool on);
  Vec2 offset{};
  float density = 1;
  float friction = 0.2f;
  float restitution = 0;
  void Describe(FieldList& f) override;
  /// Engine side: the world's handle for this collider's shape (opaque).
  void* handle = nullptr;

 protected:
  bool trigger_ = false;
};

/// A circle collider.
class CircleCollider2D : public Collider2D {
  LD_COMPONENT(CircleCollider2D)
 public:
  float radius = 0.5f;
  void Describe(FieldList& f) override;
};

/// An axis-aligned box collider (turns with its object).
class BoxCollider2D : public Collider2D {
  LD_COMPONENT(BoxCollider2D)
 public:
  Vec2 size{1, 1};
  void Describe(FieldList& f) override;
};

/// A convex polygon collider (3 to 8 points, counter-clockwise).
class PolygonCollider2D : public Collider2D {
  LD_COMPONENT(PolygonCollider2D)
 public:
  std::vector<Vec2> points{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
  void Describe(FieldList& f) override;
};

/// A chain of line segments (the arena's edges).
class EdgeCollider2D : public Collider2D {
  LD_COMPONENT(EdgeCollider2D)
 public:
  std::vector<Vec2> points{{-1, 0}, {1, 0}};
  void Describe(FieldList& f) override;
};

/// The first object a ray met.
struct RaycastHit {
  GameObject* object = nullptr;
  Collider2D* collider = nullptr;
  Vec2 point{};
  float distance = 0;
  explicit operator bool() const { return object != nullptr; }
};

/// Queries on the active scene's physics world.
namespace Physics2D {
/// The first collider (trigger colliders included) met by a ray from `origin` along `dir`
/// (normalised here) within `distance`; an empty hit when nothing is met.
RaycastHit Raycast(Vec2 origin, Vec2 dir, float distance);
/// The world's gravity (default (0, -9.81)).
void setGravity(Vec2 g);
}  // namespace Physics2D

/// The physics world of one scene (owned by the Scene; driven by the Runtime).
class PhysicsWorld {
 public:
  PhysicsWorld();
  ~PhysicsWorld();
  /// A collected beginning contact.
  struct Contact { Collider2D* a; Collider2D* b; bool trigger; };
  /// Adds or removes bodies and colliders to match the objects' active state (called by the
  /// engine when objects activate, deactivate or change).
  void attach(Rigidbody2D& body);
  void detach(Rigidbody2D& body);
  void attach(Collider2D& col);
  void detach(Collider2D& col);
  /// Before a step: carries dirty transforms, move requests and forces to the bodies.
  void preStep();
  /// Advances the world by `dt` and collects the beginning contacts into `contacts()`.
  void step(float dt);
  /// After a step: writes body positions and rotations back to their transforms.
  void postStep();
  const std::vector<Contact>& contacts() const { return contacts_; }
  void clearContacts() { contacts_.clear(); }
  RaycastHit raycast(Vec2 origin, Vec2 dir, float distance);
  void setGravity(Vec2 g);
  /// Number of bodies in the simulation (for benchmarks).
  int bodyCount() const;

  struct Impl;
  Impl& impl() { return *impl_; }

 private:
  std::unique_ptr<Impl> impl_;
  std::vector<Contact> contacts_;
};

}  // namespace ld
