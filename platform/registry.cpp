// The engine's own component types, by name.
#include "registry.h"

#include "audio.h"
#include "physics.h"
#include "render.h"
#include "ui.h"

namespace ld {

// Fills the registry with a maker for each built-in component, keyed by its kTypeName, the name
// scene files use. Calling it again merely replaces those makers; a type never added makes
// create() return null.
void RegisterPlatformComponents(TypeRegistry& r) {
  r.add<Rigidbody2D>();
  r.add<CircleCollider2D>();
  r.add<BoxCollider2D>();
  r.add<PolygonCollider2D>();
  r.add<EdgeCollider2D>();
  r.add<SpriteRenderer>();
  r.add<TrailRenderer>();
  r.add<ParticleSystem>();
  r.add<Animator>();
  r.add<Camera>();
  r.add<AutoRemove>();
  r.add<UIRect>();
  r.add<Image>();
  r.add<Text>();
  r.add<Button>();
  r.add<Toggle>();
  r.add<Joystick>();
  r.add<AudioSource>();
}

}  // namespace ld
