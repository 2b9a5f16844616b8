#include "energy/FallingStar.h"

#include "platform/physics.h"
#include "platform/render.h"

void StartStarDrop(ld::GameObject& star) {
  // A body keeps its velocity while its object is off: a reused star would fall on at the speed
  // it had when it left.
  if (auto* body = star.getComponent<ld::Rigidbody2D>()) {
    body->setVelocity({});
    body->setAngularVelocity(0);
  }
}

void ClearStarTrail(ld::GameObject& star) {
  if (auto* trail = star.getComponentInChildren<ld::TrailRenderer>()) trail->Clear();
}
