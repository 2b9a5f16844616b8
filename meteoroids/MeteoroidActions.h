#pragma once
// The engine-facing pieces of a meteoroid's life that do not depend on its fields: shots,
// death effects, charge points and the power-up drop.
#include "platform/object.h"

class CameraShake;
class Helper;
struct MeteoroidTraits;

namespace meteoroid {

/// Takes a shot from the projectile pool `tag` and launches it from `shotPoint` (or `self`
/// when there is none); writes "null projectile" when the pool has none. Any time in play.
void SpawnShot(const char* tag, ld::GameObject* shotPoint, ld::GameObject& self);
/// The death: explosion and ripple at `self`, `self` deactivated, camera shaken.
void Die(ld::GameObject& self, ld::GameObject* explosion, ld::GameObject* ripple, CameraShake* shake);
/// Places up to four charge points at `self`; writes "No points" and stops when they run out.
void LeaveChargePoints(ld::GameObject& self);
/// One drop draw for the colour of `traits`: one death in three places its pickup at `self`.
void DropPowerUp(const MeteoroidTraits& traits, Helper* helper, ld::GameObject& self);
/// Copies an effect template at `at`, unrotated; nothing when there is no template.
void ShowEffect(ld::GameObject* effect, ld::Vec3 at);

}  // namespace meteoroid
