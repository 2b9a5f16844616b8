/*
 * Gives the power tests a scene built by hand and a short way into it. Build returns a function
 * for loadFixture, and View then finds the objects by the names that function gave them, so the
 * two must change together. The parts act on each other through the Helper flags, the Progress
 * timer and the static PlayerController::instance, which each build points at its own controller.
 * Tests load the scene, run one frame so its objects start, and only then collect a pickup or
 * press the button.
 */
#pragma once
// A small play scene for the powers: the shared state, the star with its shield and shot points,
// the bar with the power timer, the controls, the six pickups, the sound player and the
// projectile pools of the volleys.
#include <string>

#include "core/Helper.h"
#include "core/PlayerController.h"
#include "energy/ChargerPoints.h"
#include "energy/Progress.h"
#include "energy/shootingstar.h"
#include "frontend/AudioManager.h"
#include "harness.h"
#include "meteoroids/ProjectilePooler.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "platform/runtime.h"
#include "platform/ui.h"
#include "powerups/Deflector.h"
#include "powerups/PowerUps.h"
#include "powerups/UIController.h"

namespace powerfx {

struct Options {
  // Applies to each of the two pools. A small number lets a test run one dry.
  int shotPoolSize = 50;
  float startTimeScale = 1;  // the time scale a previous scene left behind
  float startStep = 0.02f;   // the physics step a previous scene left behind
};

// The position is the pickup's index in Build, in View and in the tests' tables. Red has to stay
// first, because Build gives the hint to entry 0 and passes it to the bar as RedObject.
inline const char* kPickupNames[] = {"RedPick",  "BluePick",   "YellowPick",
                                     "CyanPick", "PurplePick", "OrangePick"};

inline ld::SceneBuilder Build(Options opt = {}) {
  // The options are captured by copy, because the returned function runs after Build has ended and
  // a reference to opt would dangle.
  return [opt](ld::Scene& s) {
    // Set while the scene is being built, so the leftover values are already in force when the
    // controller starts and can be seen to reset them.
    ld::Runtime::current().setTimeScale(opt.startTimeScale);
    ld::Runtime::current().setFixedDeltaTime(opt.startStep);

    ld::GameObject& helperObj = s.createObject("Helper");
    helperObj.tag = "Helper";
    helperObj.addComponent<Helper>();

    auto& sound = s.createObject("Sound").addComponent<AudioManager>();
    // These are the names the tests pass to soundCount. All four share one clip, since sounds are
    // told apart by name.
    for (const char* name : {"btnsound", "powerUp", "playershoot", "lowenergy"}) {
      Sounds e;
      e.name = name;
      e.audioClip = "beep";
      sound.sounds.push_back(e);
    }

    ld::GameObject& star = s.createObject("Star");
    star.tag = "Player";
    auto& body = star.addComponent<ld::Rigidbody2D>();
    // Without gravity the star stays at the origin, so positions in the tests do not drift with
    // time.
    body.gravityScale = 0;
    star.addComponent<ld::CircleCollider2D>().radius = 0.4f;
    auto& sprite = star.addComponent<ld::SpriteRenderer>();
    sprite.shape = "glow";
    sprite.materialColor = {0.9f, 0.8f, 0.7f, 1};
    star.addComponent<ld::TrailRenderer>();
    ld::GameObject& shield = s.createObject("Shield", &star);
    shield.tag = "Deflector";
    shield.addComponent<ld::CircleCollider2D>().radius = 0.9f;
    shield.addComponent<Deflector>();
    shield.setActive(false);
    ld::GameObject& front = s.createObject("Front", &star);
    front.transform().setLocalPosition({0, 0.6f, 0});
    ld::GameObject& back = s.createObject("Back", &star);
    back.transform().setLocalPosition({0, -0.6f, 0});
    // Turned half round, so a shot that takes this point's rotation leaves backwards.
    back.transform().setLocalRotation(180);

    // The star's controller sits on a template: its speed is what the powers change, and a
    // template never runs, so the star's own steering stays out of these tests.
    auto& steering = s.createTemplate("Steering").addComponent<PlayerController>();
    // The pointer is static and outlives a scene, so every build must replace it. View::speed()
    // and the tests read and write the speed through it.
    PlayerController::instance = &steering;

    auto& shots = s.createObject("Projectiles").addComponent<ProjectilePooler>();
    // The order matters: the volley test reads pool 0 as the cyan shots and pool 1 as the orange
    // ones.
    for (const char* tag : {"PlayerCyanProjectiles", "Orange"}) {
      ld::GameObject& t = s.createTemplate(std::string(tag) + "Shot");
      ProjectilePooler::ProjectilePool p;
      p.tag = tag;
      p.templateObject = &t;
      p.size = opt.shotPoolSize;
      shots.pools.push_back(p);
    }

    ld::GameObject& button = s.createObject("PowerButton");
    auto& b = button.addComponent<ld::Button>();
    b.key = "space";
    // The binding names the object and the handler, so it depends on the controls object below
    // being called "Controller".
    b.onPress = "Controller:OnPress";
    b.onRelease = "Controller:OnRelease";
    button.setActive(false);

    ld::GameObject& hint = s.createObject("Hint");
    ld::GameObject& bannerObj = s.createObject("Banner");
    auto& bannerImg = bannerObj.addComponent<ld::Image>();
    auto& bannerAnim = bannerObj.addComponent<ld::Animator>();
    ld::GameObject& label = s.createObject("Label", &bannerObj);
    auto& bannerText = label.addComponent<ld::Text>();
    ld::GameObject& burstObj = s.createObject("Burst");
    auto& burst = burstObj.addComponent<ld::ParticleSystem>();
    // Otherwise the burst could play when the scene starts, and the test that expects exactly one
    // play would count it.
    burst.playOnActivate = false;

    ld::GameObject* pickObjs[6];
    for (int i = 0; i < 6; ++i) {
      pickObjs[i] = &s.createObject(kPickupNames[i]);
      pickObjs[i]->addComponent<ld::SpriteRenderer>().shape = "pickup";
    }
    // All six pickups share one banner, label, animator and burst. Capturing by reference is fine
    // here because wire is only called inside this function.
    auto wire = [&](PowerUpPickup& p) {
      p.particleSystem = &burst;
      p.poweruiImg = &bannerImg;
      p.poweruitext = &bannerText;
      p.animator = &bannerAnim;
    };
    auto& red = pickObjs[0]->addComponent<RedPowerUp>();
    red.demoshow = &hint;
    hint.setActive(false);
    wire(red);
    wire(pickObjs[1]->addComponent<BluePowerUp>());
    wire(pickObjs[2]->addComponent<YellowPowerUp>());
    wire(pickObjs[3]->addComponent<CyanPowerUp>());
    wire(pickObjs[4]->addComponent<PurplePowerUp>());
    wire(pickObjs[5]->addComponent<OrangePowerUp>());
    // Pickups wait switched off, and View::collect() turns one on when a test needs it. This comes
    // last, after the components are added and wired.
    for (auto* p : pickObjs) p->setActive(false);

    ld::GameObject& lowImg = s.createObject("LowEnergyImage");
    lowImg.addComponent<ld::Image>();
    ld::GameObject& lowObj = s.createObject("LowWarning");
    auto& low = lowObj.addComponent<LowPowerUp>();
    low.lowAnim = &lowObj.addComponent<ld::Animator>();
    low.lowAnimImg = &lowImg.addComponent<ld::Animator>();

    ld::GameObject& bar = s.createObject("Bar");
    // Pickups find the timer bar by this tag, so without it a power is armed but its period does
    // not start.
    bar.tag = "Progress";
    bar.addComponent<ld::Image>();
    auto& progress = bar.addComponent<Progress>();
    progress.player = &star;
    progress.mybtn = &button;
    progress.RedObject = pickObjs[0];
    progress.lowAnim = &low;
    progress.lowenergyI = &lowImg;
    progress.particleSystem = &burst;

    ld::GameObject& point = s.createObject("ChargePoint");
    point.addComponent<ChargerPoints>();
    point.setActive(false);
    ld::GameObject& falling = s.createObject("FallingStar");
    falling.addComponent<shootingstar>();
    falling.setActive(false);

    auto& controls = s.createObject("Controller").addComponent<UIController>();
    controls.player = &star;
    controls.sheild = &shield;
    controls.demoinfo = &hint;
    // The orange volley fires from the front point and the cyan one from the back.
    controls.shotpoint = &front;
    controls.reverseshotpoint = &back;
  };
}

/// Shortcuts into the fixture.
struct View {
  // Held by reference, so the harness must outlive the View. Each accessor looks its object up
  // again and dereferences the result unchecked, so the scene has to be loaded first.
  Harness& h;
  Helper& state() { return *h.get<Helper>("Helper"); }
  Progress& bar() { return *h.get<Progress>("Bar"); }
  UIController& controls() { return *h.get<UIController>("Controller"); }
  ld::GameObject& star() { return *h.object("Star"); }
  ld::SpriteRenderer& starSprite() { return *star().getComponent<ld::SpriteRenderer>(); }
  bool starIsTrigger() { return star().getComponent<ld::CircleCollider2D>()->isTrigger(); }
  float speed() { return PlayerController::instance->speed; }
  // Asks for the base type, so one accessor serves all six kinds of pickup. i must be from 0 to 5.
  PowerUpPickup& pickup(int i) { return *h.object(kPickupNames[i])->getComponent<PowerUpPickup>(); }
  /// Drops pickup `i` in the arena and lets the star touch it.
  void collect(int i) {
    h.object(kPickupNames[i])->setActive(true);
    // Calls the handler directly, so the pickup is touched at once, without waiting for a physics
    // step.
    pickup(i).onTrigger(star());
  }
  int soundCount(const std::string& name) {
    int n = 0;
    // Counts exact matches in the harness's list of sounds, so tests that care about one moment
    // compare with an earlier count.
    for (auto& s : h.sounds()) n += s == name;
    return n;
  }
};

}  // namespace powerfx
