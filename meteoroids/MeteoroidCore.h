#pragma once
// The steps every meteoroid colour shares, written once. A colour class derives from
// MeteoroidCore<Itself>, declares its own fields under its own names and a constant
// `static constexpr MeteoroidTraits kTraits`; the steps read both. Fields a colour does not
// have (yellow has no countdown, cyan no ray) are only touched in branches its traits rule out.
#include <cmath>

#include "core/CameraShake.h"
#include "core/Helper.h"
#include "core/PlayerController.h"
#include "frontend/AudioManager.h"
#include "meteoroids/MeteoroidActions.h"
#include "meteoroids/MeteoroidTraits.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "platform/runtime.h"

template <class D>
class MeteoroidCore : public ld::Behaviour {
 public:
  /// First frame: set-up, then the countdown restarts.
  void onFirstFrame() override {
    setUp();
    if constexpr (fires()) self().timeLeft = self().shootDelay;
  }
  /// Activation (also when handed out again by the pool): countdown restarts, then set-up.
  void onActivate() override {
    if constexpr (fires()) self().timeLeft = self().shootDelay;
    setUp();
  }
  /// Every frame: reads the star's position and, in range, works the countdown.
  void onFrame() override {
    D& m = self();
    if (!m.helper || m.helper->IsPlayerDead) return;
    if (T().stopsWhilePaused && m.helper->Ispaused) return;
    m.Playerposition = PlayerController::position;
    m.distancebtwbody = ld::Distance(transform().position().xy(), m.Playerposition);
    if constexpr (fires())
      if (m.distancebtwbody <= m.MaxProjectileRange) fire();
  }
  /// Every physics step: faces and moves toward the star, or is withdrawn beyond the leash.
  void onPhysicsStep() override {
    D& m = self();
    if (!m.helper || m.helper->IsPlayerDead || !m.rgbdy) return;
    m.direction = (m.Playerposition - m.rgbdy->position()).normalized();
    if (m.distancebtwbody <= m.MaxDistanceRange) {
      move();
      if constexpr (T().keepsApart) keepApart();
    } else {
      gameObject().setActive(false);
    }
  }
  /// Solid contact: the other object's tag decides whether it dies.
  void onCollision(ld::GameObject& other) override {
    const std::string& tag = other.tag;
    if (tag == "Projectile" || (T().solidShootingStarKills && tag == "shootingstar")) {
      killedBy("explode", &other);
    } else if (tag == "Deflector") {
      killedBy("ShieldPop", nullptr);
    } else if (T().diesOnPlayerAndBorder && tag == "Player") {
      killedBy("popsound", nullptr);
    } else if (T().diesOnPlayerAndBorder && tag == "Border") {
      killedBy("explode", nullptr);
    }
  }
  /// Trigger contact: only a shooting star kills it, and is used up.
  void onTrigger(ld::GameObject& other) override {
    if (other.tag == "shootingstar") killedBy(T().shootingStarSound ? "explode" : nullptr, &other);
  }

 protected:
  static constexpr const MeteoroidTraits& T() { return D::kTraits; }
  static constexpr bool fires() { return D::kTraits.shotPool != nullptr; }
  D& self() { return static_cast<D&>(*this); }

  /// Set-up: caches body, shared state, camera shake and the tinted sprite; resets nothing else.
  void setUp() {
    D& m = self();
    m.rgbdy = gameObject().template getComponent<ld::Rigidbody2D>();
    m.helper = Helper::instance;
    ld::GameObject* cam = ld::findWithTag("CameraShake Manager");
    m.camerShake = cam ? cam->getComponent<CameraShake>() : nullptr;
    if constexpr (requires { m.skin; }) {
      m.sr = m.skin ? m.skin->template getComponent<ld::SpriteRenderer>() : nullptr;
    } else if constexpr (requires { m.sr; }) {
      m.sr = gameObject().template getComponent<ld::SpriteRenderer>();
    }
    if constexpr (requires { m.raycast; }) m.raycast = ld::RaycastHit{};
    if constexpr (T().phasesWhileReloading) {
      m.renderer = gameObject().template getComponent<ld::SpriteRenderer>();
      if (m.renderer) m.color = m.renderer->materialColor;
    }
  }

  /// The countdown to the next shot, with the line-of-fire ray for the colours that cast it.
  void fire() {
    D& m = self();
    const float step = ld::Time::fixedDeltaTime();
    if constexpr (T().lineOfFire) {
      ld::Vec2 at = transform().position().xy();
      ld::Vec2 up = transform().up();
      m.raycast = ld::Physics2D::Raycast(at + up, up, 4);
      if (m.raycast) {
        if (m.raycast.object->tag == "Enemy") {
          transform().setPosition(transform().position() + ld::Vec3(transform().right() * (3 * step)));
          m.canshoot = false;
          return;
        }
        m.canshoot = true;
      } else if (!m.canshoot) {
        return;
      }
      if (m.Isahead) return;
    }
    if (m.helper->IsSlowMode) return;
    if (m.timeLeft <= 0) return;
    m.timeLeft -= step;
    if constexpr (T().phasesWhileReloading) {
      if (m.timeLeft <= T().reloadTintAt) setPhased(true);
      if (m.timeLeft <= 0) {
        setPhased(false);
        AudioManager::Play("shoot");
        if (m.renderer) m.renderer->materialColor = m.color;
        meteoroid::SpawnShot(T().shotPool, m.shotpoint, gameObject());
        m.timeLeft = m.shootDelay;
      }
    } else {
      if (m.timeLeft <= T().reloadTintAt) tint(reloadColour());
      if (m.timeLeft <= 0) {
        AudioManager::Play("shoot");
        tint(m.Default);
        meteoroid::SpawnShot(T().shotPool, m.shotpoint, gameObject());
        if constexpr (T().lineOfFire) m.canshoot = true;
        m.timeLeft = m.shootDelay;
      }
    }
  }

  /// Turns and moves by distance band (s is the physics step length, d the last frame's distance).
  void move() {
    D& m = self();
    const float s = ld::Time::fixedDeltaTime();
    const float d = m.distancebtwbody;
    float target = std::atan2(m.direction.y, m.direction.x) * ld::kRadToDeg - 90.0f;
    float current = m.rgbdy->rotation();
    m.rgbdy->moveRotation(current + ld::DeltaAngle(current, target));
    const ld::Vec2 at = m.rgbdy->position();
    if constexpr (T().approach == Approach::Ram) {
      m.Fracc += T().ramp * s;
      m.rgbdy->movePosition(at + m.direction * (ld::Clamp(m.Fracc, 0, m.moveSpeed) * s));
    } else if constexpr (T().approach == Approach::Constant) {
      if (d > m.StoppingDistance) m.rgbdy->movePosition(at + m.direction * (m.moveSpeed * s));
      else if (d < m.RetreatDistance) m.rgbdy->movePosition(at - m.direction * (m.moveSpeed * s));
    } else {
      if (d > m.StoppingDistance) {
        m.Fracc += T().ramp * s;
        m.rgbdy->movePosition(at + m.direction * (ld::Clamp(m.Fracc, 0, m.moveSpeed) * s));
      } else if (d > m.RetreatDistance) {
        m.Fracc = 0;
        m.Revacc = 0;
      } else if (d < m.RetreatDistance) {
        m.Revacc += T().ramp * s;
        m.rgbdy->movePosition(at - m.direction * (ld::Clamp(m.Revacc, 0, m.moveSpeed) * s));
      }
    }
  }

  /// Keeping apart: each close neighbour adds to the push, whose last request wins the step.
  void keepApart() {
    D& m = self();
    const float s = ld::Time::fixedDeltaTime();
    ld::Vec2 repel{};
    // Move requests wait for the step, so nothing read here changes inside the loop, which runs
    // over every pair of meteoroids each step.
    const ld::Vec2 mine = m.rgbdy->position();
    const ld::Vec2 here = transform().position().xy();
    for (ld::GameObject* other : m.helper->Enemies) {
      auto* body = other ? other->getComponent<ld::Rigidbody2D>() : nullptr;
      if (!body || body == m.rgbdy) continue;
      const ld::Vec2 theirs = body->position();
      if (ld::Distance(theirs, mine) > m.repelRange) continue;
      repel += (mine - theirs).normalized();
      const ld::Vec2 pushed = here + repel * (s * m.repelAmount);
      m.rgbdy->movePosition(pushed);
      if constexpr (T().looksAhead) {
        const ld::Vec2 toward = (theirs - mine).normalized();
        if (toward.dot(mine) >= 1) {
          m.Isahead = true;
          const ld::Vec2 right = transform().right();
          m.rgbdy->movePosition(pushed +
                                ld::Vec2(repel.x * right.x, repel.y * right.y) * (s * m.repelAmount));
        } else {
          m.Isahead = false;
        }
      }
    }
  }

  /// Death by contact: sound, effects, charge points, the other object used up, the drop draw.
  void killedBy(const char* sound, ld::GameObject* usedUp) {
    if (sound) AudioManager::Play(sound);
    die();
    if (usedUp) usedUp->setActive(false);
    meteoroid::LeaveChargePoints(gameObject());
    meteoroid::DropPowerUp(T(), self().helper, gameObject());
  }

  /// The death itself: effects at its position, back to the pool, camera shake.
  void die() {
    D& m = self();
    if (T().soundInDeath) AudioManager::Play("explode");
    meteoroid::Die(gameObject(), m.destroyeffect, m.Rippleeffect, m.camerShake);
  }

 private:
  void tint(ld::Color c) {
    if (self().sr) self().sr->color = c;
  }
  ld::Color reloadColour() { return self().reloadTint(); }
  /// Purple's reload look: translucent and intangible while on, opaque and solid when off.
  void setPhased(bool on) {
    D& m = self();
    m.color.a = on ? 0.5f : 1.0f;
    if (on && m.renderer) m.renderer->materialColor = m.color;
    tint(on ? m.EnemyRedReload : m.Default);
    if (auto* col = gameObject().template getComponent<ld::Collider2D>()) col->setTrigger(on);
  }
};
