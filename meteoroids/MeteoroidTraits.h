#pragma once
// What sets the six meteoroid colours apart, as data; MeteoroidCore runs the steps they share.
#include "core/Helper.h"
#include "powerups/Powers.h"

/// How a meteoroid closes in on the star every physics step.
enum class Approach {
  Ramped,    ///< approach and retreat ramps, hold band between them
  Constant,  ///< full speed from the first step, hold band
  Ram,       ///< always approaches with a ramp, never holds or retreats
};

/// The differences of one meteoroid colour.
struct MeteoroidTraits {
  const char* shotPool;         ///< projectile pool tag of its shots; null: never fires
  bool stopsWhilePaused;        ///< per-frame step also idles while Helper.Ispaused
  bool lineOfFire;              ///< casts the ray and slides aside when a meteoroid blocks it
  float reloadTintAt;           ///< timeLeft at or below which the reload tint shows
  bool phasesWhileReloading;    ///< turns translucent and intangible while reloading
  Approach approach;            ///< movement kind
  float ramp;                   ///< ramp acceleration, units per second squared
  bool keepsApart;              ///< runs MoveRegular after EnemyMovement
  bool looksAhead;              ///< keeping apart also runs the look-ahead sidestep
  bool diesOnPlayerAndBorder;   ///< solid contact with "Player" or "Border" kills it
  bool solidShootingStarKills;  ///< solid contact with "shootingstar" kills it like a projectile
  bool soundInDeath;            ///< its death itself plays "explode"
  bool shootingStarSound;       ///< a shooting star's trigger contact plays "explode"
  PowerId power;                ///< its colour's power and the pickup it drops
  bool logsDraw;                ///< writes "no" and the drawn number after the drop draw
};
