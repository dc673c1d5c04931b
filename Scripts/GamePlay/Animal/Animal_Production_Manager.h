// Keeps one species' wild population topped up: owns the wild and pet pools, places each new
// animal at the next of the shuffled spawn points, adds one per production period while the
// population is below its ceiling, takes captured animals back and hands pets to the cages.
#pragma once

#include <vector>

#include "GamePlay/Timer_Update.h"

class Animal_Data_ScriptableObject;
class Pooling_Objects_Manager;
class Animal_Waypoint_Manager;

class Animal_Production_Manager : public Timer_Update {
 public:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnEnable() override {}
  void OnDisable() override {}
  virtual void InitializeRandomSpawnPoints();
  virtual GameObject* GetNextSpawnPoint();
  virtual void Spawn_Animal();
  // A wild animal straight from the pool (not placed, not counted).
  virtual GameObject* Get_Object();
  // A pet that knows its pool.
  virtual GameObject* Get_PetObject();
  virtual void Release_Animal(GameObject* animal);
  virtual void ResetProductionTimer() { _ProductionTimer = _ResetProductionTimer; }

  int AnimalCount() const { return static_cast<int>(_AnimalsList.size()); }

  Animal_Data_ScriptableObject* _AnimalData = nullptr;
  Pooling_Objects_Manager* _PoolingObjects_Manager = nullptr;
  Pooling_Objects_Manager* _Pet_PoolingObjects_Manager = nullptr;
  std::vector<GameObject*> SpawnPoints;
  std::vector<GameObject*> _SpawnPointsStack;
  std::vector<GameObject*> _AnimalsList;
  int _TotalAnimalCount = 14;
  float _ProductionTimer = 0;
  float _ResetProductionTimer = 5;
  Animal_Waypoint_Manager* _Animal_Waypoint_Manager = nullptr;

 private:
  std::vector<GameObject*> shuffle_;  // working list of the shuffle, kept to avoid reallocating
};
