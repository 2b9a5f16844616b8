/*
 * Runs a time bomb from activation to its end. Each activation refills its life, which the frame
 * step then counts down to a fizzle unless a trigger contact comes first. Touching the star or the
 * shield sets the shared death flag and explodes the bomb, and the shield also loads another
 * scene. The bomb is deactivated, not destroyed, so the pool can hand it out again.
 */
#include "meteoroids/CyanProjectile.h"

#include "core/CameraShake.h"
#include "core/Helper.h"
#include "frontend/AudioManager.h"
#include "meteoroids/MeteoroidActions.h"
#include "platform/physics.h"
#include "platform/runtime.h"
#include "runflow/ReturnHome.h"

void CyanProjectile::describe(ld::FieldList& f) {
  f.ref("rgbdy", rgbdy);
  f.ref("camerShake", camerShake);
  f.add("destroyeffect", destroyeffect);
  f.ref("helper", helper);
  f.add("destroyTime", destroyTime);
  f.add("OnShoot", OnShoot);
  f.add("Rippleeffect", Rippleeffect);
  f.add("destroyprojectileeff", destroyprojectileeff);
}

void CyanProjectile::onFirstFrame() { ObjectInitialize(); }
void CyanProjectile::onActivate() { ObjectInitialize(); }

void CyanProjectile::ObjectInitialize() {
  helper = Helper::instance;
  rgbdy = gameObject().getComponent<ld::Rigidbody2D>();
  ld::GameObject* cam = ld::findWithTag("CameraShake Manager");
  camerShake = cam ? cam->getComponent<CameraShake>() : nullptr;
  // Refilled here because a reused bomb still holds the spent life and cleared flag of its last
  // use.
  destroyTime = 3;
  OnShoot = true;
}

void CyanProjectile::onFrame() {
  if (!OnShoot || destroyTime <= 0) return;
  // Counted by the step length, not the frame time: slow motion stretches the life tenfold.
  destroyTime -= ld::Time::fixedDeltaTime();
  if (destroyTime >= 0) return;
  meteoroid::ShowEffect(destroyprojectileeff, transform().position());
  gameObject().setActive(false);
  OnShoot = false;
}

void CyanProjectile::onTrigger(ld::GameObject& other) {
  // Ghost mode ignores every contact, the border included; the countdown goes on regardless.
  if (!helper || helper->isghostmode) return;
  if (other.tag == "Player") {
    helper->IsPlayerDead = true;
    DestroyProjectile(other);
  } else if (other.tag == "Border") {
    gameObject().setActive(false);
  } else if (other.tag == "Deflector") {
    // Here `other` is the shield, so the star has to be found by tag and deactivated separately;
    // DestroyProjectile only removes the bomb and `other`.
    ld::GameObject* star = ld::findWithTag("Player");
    helper->IsPlayerDead = true;
    if (star) star->setActive(false);
    DestroyProjectile(other);
    GetToHome();
  }
}

void CyanProjectile::DestroyProjectile(ld::GameObject& other) {
  AudioManager::Play("explode");
  meteoroid::ShowEffect(destroyeffect, transform().position());
  meteoroid::ShowEffect(Rippleeffect, transform().position());
  gameObject().setActive(false);
  other.setActive(false);
  if (camerShake) camerShake->camShake();
}

void CyanProjectile::GetToHome() { LoadSceneBelow(); }
