#pragma once
// The twelve levels of a run as data, and what the clock does at each start value and at 0.
#include <array>

#include "platform/math.h"
#include "powerups/Powers.h"

class Score;

/// One level: where it starts on the clock and what it changes; negative values mean "keep".
struct LevelPlan {
  int startsAt;                         ///< the clock value (whole seconds) at which the level applies
  float delaytime;                      ///< SpawnerManager.Delaytime
  std::array<int, kPowerCount> counts;  ///< meteoroids per colour, in kPowers' order
  ld::Color Score::*clockColour;        ///< the label colour, or null to keep it
  bool starsOn;                         ///< switches shooting stars on
  float starDelay;                      ///< ShootingStarSpawner.dealysecStarspawn, or < 0 to keep
  float maxPowerUpCharge;               ///< Score.aplyMaxPowerUpCharge, or < 0 to keep
  float maxCharge;                      ///< Score.aplyMaxCharge, or < 0 to keep
};

/// Applies every level that starts at the clock's current value, or victory at 0; every frame
/// the clock runs.
void ApplySchedule(Score& clock);
/// Applies one level to the spawner, the label, the shooting stars and the held values.
void ApplyLevel(Score& clock, const LevelPlan& level);
/// Ends the run won: spawning stops, meteoroids and the star go, the victory panel shows.
void DeclareVictory(Score& clock);
