#pragma once
// The wave spawner: a queue of twenty pooled meteoroids, walked slot by slot.
#include <vector>

#include "platform/object.h"

/// Brings meteoroids into the arena from its queue at announced positions.
class SpawnerManager : public ld::Behaviour {
  LD_COMPONENT(SpawnerManager)
 public:
  ld::GameObject* BluePowerUp = nullptr;    ///< scene
  ld::GameObject* YellowPowerUp = nullptr;  ///< scene
  ld::GameObject* CyanPowerUp = nullptr;    ///< scene
  ld::GameObject* PurplePowerUp = nullptr;  ///< scene
  ld::GameObject* OrangePowerUp = nullptr;  ///< scene
  ld::GameObject* SpawnInfo = nullptr;      ///< the spawn marker (scene)
  int RandomPositionX = 0;
  int RandomPositionY = 0;
  int loopNo = 0;
  float Delaytime = 1.4f;
  bool Canposition = true;
  bool Spawn = false;
  std::vector<ld::GameObject*> ToSpawnEnemies;

  /// The scene's spawner, published at creation.
  static inline SpawnerManager* instance = nullptr;

  void Describe(ld::FieldList& f) override;
  void onCreate() override;
  void onFirstFrame() override;
  void onPhysicsStep() override;
  ~SpawnerManager() override;

  void GetRedEnemies(int Size);
  void GetBlueEnemies(int Size);
  void GetYellowEnemies(int Size);
  void GetCyanEnemies(int Size);
  void GetOrangeEnemies(int Size);
  void GetPurpleEnemies(int Size);
  /// Announces the next position, waits Delaytime, then sets Spawn.
  ld::Routine SpawnPosition();
};
