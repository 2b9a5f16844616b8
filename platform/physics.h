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
  float mass = 1;                    ///< the body's whole mass, whatever its colliders' densities
  float linearDrag = 0;              ///< slows the velocity, per second
  float angularDrag = 0.05f;         ///< slows the turning, per second
  float gravityScale = 1;            ///< 0: the world's gravity leaves it alone
  bool fixedRotation = false;        ///< contacts never turn it
  bool bullet = false;               ///< continuous collision for fast bodies

  /// Describes the settings above under their own names.
  void describe(FieldList& f) override;
  /// Takes the body out of its world, if it is in one.
  ~Rigidbody2D() override;
  /// A dynamic body at rest; it joins the world when its object goes live.
  Rigidbody2D() = default;
  /// Copies the settings only: the copy has no body, velocity or pending request yet.
  Rigidbody2D(const Rigidbody2D& o);

  /// `bodyType` read as a type (an unknown name moves as dynamic).
  BodyType type() const;
  /// The body's position (the transform's x and y).
  Vec2 position() const;
  /// The body's rotation in degrees.
  float rotation() const;
  /// The velocity in world units per second; any time, also before the body is in a world.
  Vec2 velocity() const;
  /// Sets the velocity at once (kept for the body's world if it is not in one yet).
  void setVelocity(Vec2 v);
  /// The turning speed in degrees per second; any time.
  float angularVelocity() const;
  /// Sets the turning speed in degrees per second at once.
  void setAngularVelocity(float degPerSecond);
  /// Requests a move to `p` at the next step; a later request in the same step replaces it.
  void movePosition(Vec2 p);
  /// Requests a rotation to `degrees` at the next step; a later request replaces it.
  void moveRotation(float degrees);
  /// Applies a continuous force for the next step (velocity change = force * step / mass).
  void addForce(Vec2 force);

  /// The body's last two places after physics steps, for drawing between them.
  struct StepHistory {
    Vec2 prevPos{}, currPos{};       ///< where the last two steps left the body
    float prevRot = 0, currRot = 0;  ///< degrees
    bool valid = false;              ///< false until the body's first step
  };
  /// Where the last two physics steps left the body; any time.
  const StepHistory& stepHistory() const { return history_; }

 private:
  friend class PhysicsWorld;    // steps the body and writes its history
  friend struct PhysicsAccess;  // the engine's other sources and tests (physics_internal.h)
  void* handle_ = nullptr;      // the world's b2Body for this body
  bool hasMove_ = false;        // a movePosition request waits for the next step
  Vec2 movePos_{};
  bool hasMoveRot_ = false;  // a moveRotation request waits for the next step
  float moveRot_ = 0;
  Vec2 pendingForce_{};
  Vec2 storedVelocity_{};  // velocities kept while the body is in no world
  float storedAngular_ = 0;
  StepHistory history_;
};

/// Base of the collider shapes. The trigger flag may be switched at run time.
class Collider2D : public Component {
 public:
  /// A collider with the default settings, in no world yet.
  Collider2D() = default;
  /// Copies the settings only: the copy is in no world yet.
  Collider2D(const Collider2D& o);
  /// Takes the collider's shapes out of their world, if they are in one.
  ~Collider2D() override;
  /// Whether contacts with this collider are trigger contacts.
  bool isTrigger() const { return trigger_; }
  /// Makes the collider a trigger or solid; any time, effective from the next step.
  void setTrigger(bool on);
  Vec2 offset{};          ///< the shape's centre in the object's space
  float density = 1;      ///< how the body's mass is shared among its colliders
  float friction = 0.2f;  ///< 0: slides freely
  float restitution = 0;  ///< 0: no bounce, 1: full bounce
  /// Describes isTrigger, offset, density, friction and restitution.
  void describe(FieldList& f) override;

 protected:
  bool trigger_ = false;

 private:
  friend class PhysicsWorld;    // adds and removes the shapes
  friend struct PhysicsAccess;  // the engine's other sources and tests (physics_internal.h)
  void* handle_ = nullptr;      // the first b2Fixture of this collider's shapes
};

/// A circle collider.
class CircleCollider2D : public Collider2D {
  LD_COMPONENT(CircleCollider2D)
 public:
  float radius = 0.5f;  ///< times the larger of the object's world scales
  /// Describes the shared collider fields and radius.
  void describe(FieldList& f) override;
};

/// An axis-aligned box collider (turns with its object).
class BoxCollider2D : public Collider2D {
  LD_COMPONENT(BoxCollider2D)
 public:
  Vec2 size{1, 1};  ///< times the object's world scale
  /// Describes the shared collider fields and size.
  void describe(FieldList& f) override;
};

/// A convex polygon collider (3 to 8 points, counter-clockwise).
class PolygonCollider2D : public Collider2D {
  LD_COMPONENT(PolygonCollider2D)
 public:
  /// The corners in local units, counter-clockwise.
  std::vector<Vec2> points{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
  /// Describes the shared collider fields and points.
  void describe(FieldList& f) override;
};

/// A chain of line segments (the arena's edges).
class EdgeCollider2D : public Collider2D {
  LD_COMPONENT(EdgeCollider2D)
 public:
  std::vector<Vec2> points{{-1, 0}, {1, 0}};  ///< solid from both sides
  /// Describes the shared collider fields and points.
  void describe(FieldList& f) override;
};

/// The first object a ray met.
struct RaycastHit {
  GameObject* object = nullptr;  ///< the collider's own object (a child's, not its body's)
  /// The collider the ray met.
  Collider2D* collider = nullptr;
  Vec2 point{};        ///< where the ray met it, in world units
  float distance = 0;  ///< from the ray's origin
  /// Whether the ray met something.
  explicit operator bool() const { return object != nullptr; }
};

/// Queries on the active scene's physics world.
namespace Physics2D {
/// The first collider (trigger colliders included) met by a ray from `origin` along `dir`
/// (normalised here) within `distance`; an empty hit when nothing is met. A ray that starts
/// inside a collider meets that one, at distance 0.
RaycastHit Raycast(Vec2 origin, Vec2 dir, float distance);
/// The world's gravity (default (0, -9.81)).
void setGravity(Vec2 g);
}  // namespace Physics2D

/// The physics world of one scene (owned by the Scene; driven by the Runtime).
class PhysicsWorld {
 public:
  /// An empty world with the default gravity.
  PhysicsWorld();
  /// Frees the world; components still holding handles into it are told to forget them.
  ~PhysicsWorld();
  /// A collected beginning contact.
  struct Contact {
    Collider2D* a;  ///< one collider of the pair
    Collider2D* b;  ///< the other
    bool trigger;   ///< whether either is a trigger
  };
  /// Adds or removes bodies and colliders to match the objects' active state (called by the
  /// engine when objects activate, deactivate or change).
  void attach(Rigidbody2D& body);
  /// Takes the body out of the simulation (kept, with its velocity, for a later attach).
  void detach(Rigidbody2D& body);
  /// Adds the collider to its object's body, the nearest ancestor's, or a static one of its own.
  void attach(Collider2D& col);
  /// Removes the collider's shapes; contacts with it end.
  void detach(Collider2D& col);
  /// Before a step: carries dirty transforms, move requests and forces to the bodies.
  void preStep();
  /// Advances the world by `dt` and collects the beginning contacts into `contacts()`. An edge
  /// collider counts as one: rolling from one of its segments onto the next begins nothing.
  void step(float dt);
  /// After a step: writes body positions and rotations back to their transforms.
  void postStep();
  /// The contacts that began in the steps since the last clearContacts(), in Box2D's order.
  const std::vector<Contact>& contacts() const { return contacts_; }
  /// Forgets the collected contacts (after they were delivered).
  void clearContacts() { contacts_.clear(); }
  /// As Physics2D::Raycast, on this world.
  RaycastHit raycast(Vec2 origin, Vec2 dir, float distance);
  /// Sets the world's gravity (a non-finite value is refused with a log line).
  void setGravity(Vec2 g);
  /// Number of bodies in the simulation (for benchmarks).
  int bodyCount() const;
  /// How long the physics engine took over the last step, in seconds (for benchmarks).
  double lastStepSeconds() const { return lastStepSeconds_; }

 private:
  struct Impl;  // the Box2D state, defined in physics.cpp only
  std::unique_ptr<Impl> impl_;
  std::vector<Contact> contacts_;
  double lastStepSeconds_ = 0;
};

}  // namespace ld
