#pragma once
// A small play fixture for the star: the shared state, a sound player, an on-screen joystick and
// the star itself, built in code so each test sees only what it needs.
#include <functional>
#include <string>

#include "core/Helper.h"
#include "core/PlayerController.h"
#include "frontend/AudioManager.h"
#include "harness.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "platform/scene.h"
#include "platform/ui.h"

namespace star {

/// Adds an AudioManager whose table holds `names`, each clip named after its sound.
inline AudioManager& AddSounds(ld::Scene& s, std::initializer_list<const char*> names,
                               const char* object = "Audio") {
  auto& audio = s.createObject(object).addComponent<AudioManager>();
  for (const char* n : names) {
    Sounds entry;
    entry.name = n;
    entry.audioClip = n;
    audio.sounds.push_back(entry);
  }
  return audio;
}

/// Adds the object tagged "Helper".
inline Helper& AddHelper(ld::Scene& s) {
  auto& o = s.createObject("Helper");
  o.tag = "Helper";
  return o.addComponent<Helper>();
}

/// Adds the star "Player" at `at` with its body, collider, look and controller.
inline PlayerController& AddStar(ld::Scene& s, ld::Vec2 at = {0, 0}) {
  auto& burst = s.createTemplate("Burst");
  burst.addComponent<ld::ParticleSystem>();
  burst.addComponent<ld::AutoRemove>();
  auto& o = s.createObject("Player");
  o.tag = "Player";
  o.transform().setPosition({at.x, at.y, 0});
  auto& body = o.addComponent<ld::Rigidbody2D>();
  body.gravityScale = 0;
  body.fixedRotation = true;
  o.addComponent<ld::CircleCollider2D>().radius = 0.4f;
  o.addComponent<ld::SpriteRenderer>();
  auto& pc = o.addComponent<PlayerController>();
  pc.DestroyEffcObj = &burst;
  return pc;
}

/// Adds an on-screen joystick object named `name`.
inline ld::Joystick& AddJoystick(ld::Scene& s, const std::string& name) {
  return s.createObject(name).addComponent<ld::Joystick>();
}

/// The usual star scene: Helper, sounds, a joystick and the star; `more` adds to it.
struct Fixture {
  Harness h;
  PlayerController* pc = nullptr;
  Helper* helper = nullptr;
  explicit Fixture(const std::function<void(ld::Scene&)>& more = {}, ld::Vec2 at = {0, 0},
                   const std::function<void(Harness&)>& prepare = {}) {
    PlayerController::position = {};
    if (prepare) prepare(h);
    EXPECT_TRUE(h.loadFixture([&](ld::Scene& s) {
      AddHelper(s);
      AddSounds(s, {"playerDestroy"});
      AddJoystick(s, "Stick");
      AddStar(s, at);
      if (more) more(s);
    }));
    h.frames(1);
    pc = h.get<PlayerController>("Player");
    helper = h.get<Helper>("Helper");
  }
  ld::Vec2 velocity() { return pc->rgbdy ? pc->rgbdy->velocity() : ld::Vec2{}; }
};

}  // namespace star
