#pragma once
// The wave spawner: a queue of twenty pooled meteoroids, walked slot by slot.
#include <vector>

#include "platform/object.h"
#include "powerups/Powers.h"

/// Brings meteoroids into the arena from its queue at announced positions.
class SpawnerManager : public ld::Behaviour {
  LD_COMPONENT(SpawnerManager)
 public:
  /// The pickups granted at the start of a run by the previous run's score (scene).
  ld::GameObject* BluePowerUp = nullptr;
  ld::GameObject* YellowPowerUp = nullptr;  ///< granted below 380 (scene)
  ld::GameObject* CyanPowerUp = nullptr;    ///< granted below 300 (scene)
  ld::GameObject* PurplePowerUp = nullptr;  ///< granted below 100 (scene)
  ld::GameObject* OrangePowerUp = nullptr;  ///< granted below 220 (scene)
  ld::GameObject* SpawnInfo = nullptr;      ///< the spawn marker (scene)
  int RandomPositionX = 0;                  ///< x of the announced position, -9..8
  int RandomPositionY = 0;                  ///< y of the announced position, -5..4
  int loopNo = 0;                           ///< the queue slot whose turn is next
  float Delaytime = 1.4f;   ///< seconds from announcing a position to spawning there (levels set it)
  bool Canposition = true;  ///< a new position may be announced
  bool Spawn = false;       ///< the announced position is due: the next physics step spawns
  /// The spawn queue: pooled meteoroids, acted on only while it holds exactly twenty.
  std::vector<ld::GameObject*> ToSpawnEnemies;

  /// The scene's spawner, published at creation.
  static inline SpawnerManager* instance = nullptr;

  /// Describes the spawner's fields for scene files.
  void describe(ld::FieldList& f) override;
  /// Publishes `instance`.
  void onCreate() override;
  /// Empties the queue and grants the pickups the previous run reached.
  void onFirstFrame() override;
  /// Announces positions and spawns the slot whose turn it is.
  void onPhysicsStep() override;
  /// Withdraws `instance` if it is this one.
  ~SpawnerManager() override;

  /// Appends the first `Size` meteoroids of `colour`'s pool to the queue; the level schedule
  /// calls it for each colour in turn after emptying the queue.
  void GetEnemies(PowerId colour, int Size);
  void GetRedEnemies(int Size);     ///< as GetEnemies, from the "Red" pool
  void GetBlueEnemies(int Size);    ///< as GetRedEnemies, from the "Blue" pool
  void GetYellowEnemies(int Size);  ///< as GetRedEnemies, from the "Yellow" pool
  void GetCyanEnemies(int Size);    ///< as GetRedEnemies, from the "Cyan" pool
  void GetOrangeEnemies(int Size);  ///< as GetRedEnemies, from the "Orange" pool
  void GetPurpleEnemies(int Size);  ///< as GetRedEnemies, from the "Purple" pool
  /// Announces the next position, waits Delaytime, then sets Spawn.
  ld::Routine SpawnPosition();
};
