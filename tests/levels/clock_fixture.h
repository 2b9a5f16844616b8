/*
 * Builds a scene in code that holds just what the clock and the spawner need, so level tests run
 * without the shipped play scene. `Build` returns a builder that the harness runs on loading; it
 * creates the shared state and the pools first, then the spawner with its pickups, the star
 * spawner and the sounds, and last the clock wired to its panels. Tests then find the objects by
 * the names given here, so renaming one breaks them.
 */
#pragma once
// A small play scene for the clock and the spawner: six meteoroid pools of plain objects, the
// spawner with its marker and five pickups, the clock with its panels, and the shared state.
#include <array>
#include <string>

#include "core/Helper.h"
#include "energy/ShootingStarSpawner.h"
#include "frontend/AudioManager.h"
#include "harness.h"
#include "levels/Score.h"
#include "levels/SpawnerManager.h"
#include "meteoroids/ObjectPooler.h"
#include "platform/render.h"
#include "platform/ui.h"

namespace clockfx {

// The order matters: the level tables in the tests list their counts by index into this array.
inline const std::array<std::string, 6> kPoolTags{"Red", "Blue", "Yellow", "Cyan", "Orange", "Purple"};
inline const std::array<std::string, 5> kGranted{"BluePick", "YellowPick", "CyanPick", "OrangePick",
                                                 "PurplePick"};

struct Options {
  // False leaves out the clock, its panels and the player star, for tests that drive the spawner
  // by hand.
  bool withClock = true;
  // Copies per colour; a level that queues 20 of one colour needs at least 20.
  int poolSize = 20;
};

/// Builds the fixture scene; the meteoroid copies are tagged "Enemy" so the shared state lists them.
inline ld::SceneBuilder Build(Options opt = {}) {
  // Captured by value, because the builder runs after `Build` has returned and its parameter is
  // gone.
  return [opt](ld::Scene& s) {
    s.createObject("Helper").tag = "Helper";
    s.find("Helper")->addComponent<Helper>();

    auto& pooler = s.createObject("Pools").addComponent<ObjectPooler>();
    for (const std::string& tag : kPoolTags) {
      ld::GameObject& t = s.createTemplate(tag + "Meteoroid");
      t.tag = "Enemy";
      ObjectPooler::Pool p;
      // The pool's tag is the colour used to look it up, while the template's own tag is "Enemy"
      // for all six.
      p.tag = tag;
      p.templateObject = &t;
      p.size = opt.poolSize;
      pooler.pools.push_back(p);
    }

    ld::GameObject& marker = s.createObject("SpawnMarker");
    marker.setActive(false);
    auto& spawner = s.createObject("Spawner").addComponent<SpawnerManager>();
    spawner.SpawnInfo = &marker;
    ld::GameObject* picks[5];
    for (int i = 0; i < 5; ++i) {
      // Created in the order of `kGranted`, which the assignments below rely on to match each
      // pickup to its field.
      picks[i] = &s.createObject(kGranted[i]);
      picks[i]->setActive(false);
    }
    spawner.BluePowerUp = picks[0];
    spawner.YellowPowerUp = picks[1];
    spawner.CyanPowerUp = picks[2];
    spawner.OrangePowerUp = picks[3];
    spawner.PurplePowerUp = picks[4];

    s.createObject("Stars").addComponent<ShootingStarSpawner>();

    auto& sound = s.createObject("Sound").addComponent<AudioManager>();
    for (const char* name : {"ingamemusic", "Victory"}) {
      Sounds e;
      e.name = name;
      e.audioClip = "beep";
      sound.sounds.push_back(e);
    }

    if (!opt.withClock) return;
    ld::GameObject& star = s.createObject("Star");
    star.tag = "Player";
    // Panels start hidden, so a test that finds one active knows the clock opened it.
    auto panel = [&s](const char* name) {
      ld::GameObject& o = s.createObject(name);
      o.setActive(false);
      return &o;
    };
    ld::GameObject& clockObj = s.createObject("Clock");
    clockObj.addComponent<ld::Text>();
    auto& anim = clockObj.addComponent<ld::Animator>();
    anim.tween = "clock";
    auto& clock = clockObj.addComponent<Score>();
    clock.score = &anim;
    clock.player = &star;
    clock.GAMEOVER = panel("GameOver");
    clock.blurr = panel("Blur");
    clock.exitbtn = panel("ExitButton");
    clock.confirmExit = panel("ExitDialog");
    clock.cheerText = &s.createObject("Cheer");
    ld::GameObject& ripple = s.createObject("Ripple");
    auto& ps = ripple.addComponent<ld::ParticleSystem>();
    // Without this the effect could play as the scene starts, and a count of one play would no
    // longer prove victory.
    ps.playOnActivate = false;
    clock.rippleeffc = &ps;
  };
}

}  // namespace clockfx
