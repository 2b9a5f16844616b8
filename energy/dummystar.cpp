// A decorative star lives three seconds from its drop.
#include "energy/dummystar.h"

#include "energy/FallingStar.h"
#include "platform/render.h"
#include "platform/runtime.h"

namespace {
constexpr float kCounting = 4;
constexpr float kLifetime = 3;
}  // namespace

void dummystar::describe(ld::FieldList& f) { f.add("time", time); }

void dummystar::onFrame() {
  if (time > kCounting) return;
  time += ld::Time::deltaTime();
  // The count returns to 0 in the frame that switches the star off, so its next drop gets a full
  // three seconds. It can pass kCounting only if set from elsewhere.
  if (time >= kLifetime) {
    gameObject().setActive(false);
    time = 0;
  }
}

void dummystar::onActivate() { StartStarDrop(gameObject()); }

void dummystar::onDeactivate() { ClearStarTrail(gameObject()); }
