#pragma once
// The flight every meteoroid projectile shares, written once: launch push, lifetime, contacts,
// rebound, and the fields they use, declared and described once under the scene data's names.
// A projectile class derives from ProjectileFlight<Itself>, declares
// `static constexpr ProjectileTraits kTraits` and its expiry effect under its own name.
#include "core/CameraShake.h"
#include "core/Helper.h"
#include "frontend/AudioManager.h"
#include "meteoroids/MeteoroidActions.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "platform/runtime.h"

/// What sets the projectile classes apart.
struct ProjectileTraits {
  float lifetimeAtLaunch;  ///< destroyTime given at every launch; below 0: kept from the scene
  bool killsStar;          ///< a solid hit on "Player" also sets Helper.IsPlayerDead
  bool reboundsAtBorder;   ///< "Border" pushes it back instead of ending it
};

template <class D>
class ProjectileFlight : public ld::Behaviour {
 public:
  ld::Rigidbody2D* rgbdy = nullptr;   ///< own body (set-up)
  float speed = 0;                    ///< strength of the launch push (scene)
  float bouncevelocity = 0;           ///< strength of the push back (scene)
  Helper* helper = nullptr;           ///< shared game state (set-up)
  float destroyTime = 0;              ///< remaining lifetime (scene; renewed at launch when the traits say)
  bool OnShoot = false;               ///< the lifetime counts only while true
  CameraShake* camerShake = nullptr;  ///< camera shake (set-up)
  ld::GameObject* destroyeffect = nullptr;        ///< explosion on the star (scene)
  ld::GameObject* Rippleeffect = nullptr;         ///< ripple with the explosion (scene)
  ld::GameObject* deflectordestroyeff = nullptr;  ///< flash on the shield (scene)

  /// Remaining lifetime of the flight.
  float lifetime() const { return destroyTime; }
  /// Set-up; runs on the first frame and on every activation.
  void ObjectInitialize() { setUp(); }
  /// The launch; runs on every activation, right after the set-up.
  void OnStart() { launch(); }
  /// Hit on the star `contact`: both go, with effects and a camera shake.
  void DestroyProjectile(ld::GameObject& contact) { hit(contact); }
  /// One push back along the reversed facing.
  void Rebound() { rebound(); }

  /// First frame: set-up only.
  void onFirstFrame() override { setUp(); }
  /// Activation by a shooter that has placed it: set-up, then launch.
  void onActivate() override {
    setUp();
    launch();
  }
  /// Every frame: the lifetime runs down by the frame time; below 0 it fizzles out.
  void onFrame() override {
    D& p = self();
    if (!p.OnShoot || p.destroyTime <= 0) return;
    p.destroyTime -= ld::Time::deltaTime();
    if (p.destroyTime >= 0) return;
    meteoroid::ShowEffect(p.expiryEffect(), transform().position());
    stopBody();
    gameObject().setActive(false);
    p.OnShoot = false;
  }
  /// Solid contact: the star is hit, the border ends or turns it, the shield turns it back.
  void onCollision(ld::GameObject& other) override {
    D& p = self();
    if (other.tag == "Player") {
      if (D::kTraits.killsStar && p.helper) p.helper->IsPlayerDead = true;
      hit(other);
    } else if (other.tag == "Border") {
      if (D::kTraits.reboundsAtBorder) rebound();
      else gameObject().setActive(false);
    } else if (other.tag == "Deflector") {
      AudioManager::Play("ShieldPop");
      meteoroid::ShowEffect(p.deflectordestroyeff, transform().position());
      rebound();
    }
  }
  /// Back in the pool: at rest and with no streak, so the next flight starts clean.
  void onDeactivate() override {
    stopBody();
    if (auto* trail = gameObject().template getComponent<ld::TrailRenderer>()) trail->Clear();
  }

 protected:
  D& self() { return static_cast<D&>(*this); }

  /// Describes the shared fields, with the class's expiry effect `fizzle` under its own `name`.
  void describeFlight(ld::FieldList& f, const char* name, ld::GameObject*& fizzle) {
    f.ref("rgbdy", rgbdy);
    f.add("speed", speed);
    f.add("bouncevelocity", bouncevelocity);
    f.ref("helper", helper);
    f.add("destroyTime", destroyTime);
    f.add("OnShoot", OnShoot);
    f.ref("camerShake", camerShake);
    f.add("destroyeffect", destroyeffect);
    f.add("Rippleeffect", Rippleeffect);
    f.add(name, fizzle);
    f.add("deflectordestroyeff", deflectordestroyeff);
  }

  /// Set-up: caches shared state, own body and camera shake.
  void setUp() {
    D& p = self();
    p.helper = Helper::instance;
    p.rgbdy = gameObject().template getComponent<ld::Rigidbody2D>();
    ld::GameObject* cam = ld::findWithTag("CameraShake Manager");
    p.camerShake = cam ? cam->getComponent<CameraShake>() : nullptr;
  }
  /// Launch: one push along the facing, unless the star is dead or time runs slow.
  void launch() {
    D& p = self();
    if constexpr (D::kTraits.lifetimeAtLaunch >= 0) p.destroyTime = D::kTraits.lifetimeAtLaunch;
    p.OnShoot = true;
    if (!p.helper || p.helper->IsPlayerDead || p.helper->IsSlowMode) return;
    if (p.rgbdy) p.rgbdy->addForce(transform().up() * (p.speed * ld::Time::fixedDeltaTime()));
  }
  /// Hit on the star: sound, effects, both gone, camera shaken.
  void hit(ld::GameObject& other) {
    D& p = self();
    AudioManager::Play("explode");
    meteoroid::ShowEffect(p.destroyeffect, transform().position());
    meteoroid::ShowEffect(p.Rippleeffect, transform().position());
    gameObject().setActive(false);
    other.setActive(false);
    if (p.camerShake) p.camerShake->camShake();
  }
  /// Push back along the reversed facing, added to whatever velocity the contact left.
  void rebound() {
    D& p = self();
    if (p.rgbdy) p.rgbdy->addForce(transform().up() * (-p.bouncevelocity * ld::Time::fixedDeltaTime()));
  }

 private:
  void stopBody() {
    if (auto* body = gameObject().template getComponent<ld::Rigidbody2D>()) {
      body->setVelocity({});
      body->setAngularVelocity(0);
    }
  }
};
