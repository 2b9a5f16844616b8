#pragma once
// Small play-scene fixtures for the meteoroid tests: the shared state, a sound player, the two
// pool keepers and meteoroids built in code.
#include <string>
#include <vector>

#include "core/Helper.h"
#include "frontend/AudioManager.h"
#include "harness.h"
#include "meteoroids/ObjectPooler.h"
#include "meteoroids/ProjectilePooler.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "platform/scene.h"

namespace fixture {

inline const ld::Color kDefault{0.2f, 0.4f, 0.9f, 1};
inline const ld::Color kReload{1, 1, 1, 1};

/// The Helper (tagged "Helper") with six inactive pickups, and a sound player for every name used.
inline Helper& AddSharedState(ld::Scene& s) {
  auto& h = s.createObject("Helper");
  h.tag = "Helper";
  auto& helper = h.addComponent<Helper>();
  ld::GameObject** pickups[] = {&helper.PowerUpRed,    &helper.PowerUpBlue, &helper.PowerUpYellow,
                                &helper.PowerUpOrange, &helper.PowerUpCyan, &helper.PowerUpPurple};
  const char* names[] = {"PickupRed",    "PickupBlue", "PickupYellow",
                         "PickupOrange", "PickupCyan", "PickupPurple"};
  for (int i = 0; i < 6; ++i) {
    auto& p = s.createObject(names[i]);
    p.setActive(false);
    *pickups[i] = &p;
  }
  auto& audio = s.createObject("Audio").addComponent<AudioManager>();
  for (const char* n : {"shoot", "explode", "popsound", "ShieldPop"}) {
    Sounds entry;
    entry.name = n;
    entry.audioClip = n;
    audio.sounds.push_back(entry);
  }
  return helper;
}

/// A plain inactive template with a tag and, optionally, a solid circle collider.
inline ld::GameObject& PlainTemplate(ld::Scene& s, const std::string& name, const std::string& tag) {
  auto& t = s.createTemplate(name);
  t.tag = tag;
  t.setActive(false);
  return t;
}

/// Keepers with a charge-point list of `points` and one inert shot pool per shooting colour.
inline void AddKeepers(ld::Scene& s, int points) {
  auto& op = s.createObject("ObjectPooler").addComponent<ObjectPooler>();
  op.sizeChargeParticles = points;
  op.chargePointTemplate = &PlainTemplate(s, "ChargePoint", "");
  auto& pp = s.createObject("ProjectilePooler").addComponent<ProjectilePooler>();
  for (const char* tag : {"Red", "Blue", "Orange", "Purple", "Cyan"}) {
    ProjectilePooler::ProjectilePool pool;
    pool.tag = tag;
    pool.templateObject = &PlainTemplate(s, std::string("Shot") + tag, "Projectile");
    pool.size = 2;
    pool.WillGrow = true;
    pp.pools.push_back(pool);
  }
}

/// Adds a meteoroid of class M named `name` at `at` facing up, with the game's usual distances.
template <class M>
M& AddMeteoroid(ld::Scene& s, const std::string& name, ld::Vec2 at, const std::string& tag = "Enemy") {
  auto& o = s.createObject(name);
  o.tag = tag;
  o.transform().setPosition({at.x, at.y, 0});
  auto& body = o.addComponent<ld::Rigidbody2D>();
  body.gravityScale = 0;
  if constexpr (M::kTraits.phasesWhileReloading) o.addComponent<ld::PolygonCollider2D>();
  else o.addComponent<ld::CircleCollider2D>();
  auto& own = o.addComponent<ld::SpriteRenderer>();
  own.color = kDefault;
  auto& m = o.addComponent<M>();
  m.MaxDistanceRange = 25;
  if constexpr (requires { m.MaxProjectileRange; }) {
    m.repelRange = 1.5f;
    m.MaxProjectileRange = 8;
    m.StoppingDistance = 4;
    m.RetreatDistance = 2.5f;
    m.Default = kDefault;
    m.shootDelay = 4;  // as the scene gives it (orange has no default)
    auto& shot = s.createObject(name + "Shot", &o);
    shot.transform().setLocalPosition({0, 1.1f, 0});
    m.shotpoint = &shot;
  }
  if constexpr (requires { m.skin; }) {
    auto& skin = s.createObject(name + "Skin", &o);
    skin.addComponent<ld::SpriteRenderer>().color = kDefault;
    m.skin = &skin;
  }
  if constexpr (requires { m.EnemyRedReload; }) m.EnemyRedReload = kReload;
  if constexpr (requires { m.EnemyBlueReload; }) m.EnemyBlueReload = kReload;
  if constexpr (requires { m.EnemyOrangeReload; }) m.EnemyOrangeReload = kReload;
  if constexpr (requires { m.EnemyYellowReload; }) m.EnemyYellowReload = kReload;
  return m;
}

}  // namespace fixture
