#pragma once
// A charge point: a pooled pickup left by a destroyed meteoroid that homes in on the star.
#include "platform/math.h"
#include "platform/object.h"

class Helper;

/// The behaviour of a charge point (pooled; a meteoroid activates it at its own position).
class ChargerPoints : public ld::Behaviour {
  LD_COMPONENT(ChargerPoints)
 public:
  ld::Vec2 Playerposition{};  ///< the star's position as read this frame
  float distancebtwbody = 0;  ///< distance to the star this frame
  float speed = 5;            ///< homing speed, world units per second
  Helper* helper = nullptr;   ///< the shared game state (on activation)

  /// Describes the fields and named handlers for scene files.
  void describe(ld::FieldList& f) override;
  /// Activation (each hand-out from the pool): takes the shared state and scatters the point.
  void onActivate() override;
  /// Every frame: the homing.
  void onFrame() override;
  /// Collection by the star or its shield.
  void onTrigger(ld::GameObject& other) override;
  /// Moves toward the star while it is nearer than the homing range.
  void Movetowards();
};
