// The capture place of a cage: the keeper walking in (or out) hands over the carried animals
// of the cage's species, each jumping from the keeper onto a free spot as a pet; customers take
// pets from it. Its saved record holds the pets in the cage and the capacity, which grows by one
// per cage upgrade. The saved pets are restored one second after the first frame.
//
// A placement that finds no pet object gives its spot back to the free stack, so the count,
// the shown pets and the free spots stay equal whatever the pet pool holds.
//
// A delivered pet stands at its spot for `_Show_Duration` seconds after its jump before a
// customer may take it, so the keeper sees what was brought; the customers waiting at the cage
// are served when that time is up. Restored pets are there to take at once.
#pragma once

#include <string>
#include <vector>

#include "Engine/Core/Math.h"
#include "GameData/GameData.h"
#include "GamePlay/Timer_Update.h"

class Animal_Data_ScriptableObject;
class Animal_Pet_Handler;
class AudioSource;
class Cage_Communicator;
class Cage_Upgrade_ScriptableObject;
class GameSetting_ScriptableObject;
class Generic_Trigger_Enter;
class Path_Info;

class Animal_Capture_Place_Handler : public Timer_Update {
 public:
  void Start() override;
  // First time: restore the saved pets; afterwards: serve the customers waiting at the cage.
  void Timer_Complete() override;
  void OnEnable() override;
  void OnDisable() override;
  void Awake() override;

  // The free spots within the capacity, highest index on top.
  virtual void RefreshSpawnList();
  virtual bool IsEmpty() const { return animal_Capture_Place_SaveData.CaptureCount <= 0; }
  virtual void ReProductionCheck();
  // A free pet of the cage's species from its pool.
  virtual GameObject* Get_PetObject();
  virtual void _On_TriggerEnter(GameObject* other);
  // Places one pet on a free spot; counts and saves it when `SaveData`. With `other` (the
  // keeper) the pet jumps from there over `Speed` seconds after `total` seconds.
  virtual void CaptureAnimation(bool SaveData, GameObject* other, float Speed, float total);
  // The keeper carries one of the species and a spot is free.
  virtual bool CanCapture() const;
  // One more place in the cage.
  virtual void Upgrade();

  Path_Info* Get_Waypoint() const;
  // Hands the most recently placed pet that is done showing to a customer; none when the cage
  // is empty or every pet in it is still showing.
  Animal_Pet_Handler* Get_Animal();
  void UpdateUI();
  int CaptureCount() const { return animal_Capture_Place_SaveData.CaptureCount; }
  int TotalCaptureCount() const { return animal_Capture_Place_SaveData.TotalCaptureCount; }
  const std::vector<Animal_Pet_Handler*>& Pets() const { return _PetObjects; }
  size_t FreeSpots() const { return _SpawnPoints_Stack.size(); }

  int _Id = 1;
  Animal_Data_ScriptableObject* _AnimalData_ScriptableObject = nullptr;
  Generic_Trigger_Enter* _Trigger_Enter = nullptr;
  std::vector<Path_Info*> _SpawnPoints;
  std::vector<Path_Info*> _SpawnPoints_Stack;    // a stack: back is the top
  std::vector<Animal_Pet_Handler*> _PetObjects;  // a stack: back is the top
  Animal_Capture_Place_SaveData animal_Capture_Place_SaveData;
  Vec3 _ZeroVector{0, 0, 0};
  Vec3 _OneVector{1, 1, 1};
  AudioSource* _AudioSource = nullptr;
  GameSetting_ScriptableObject* _GameSetting = nullptr;
  Cage_Upgrade_ScriptableObject* _Cage_Upgrade_Data = nullptr;
  Cage_Communicator* _Cage_Communicator = nullptr;
  bool _ReproductionCheck = false;
  GameObject* _CharacterDetection = nullptr;
  float _Show_Duration = 0;            // seconds a delivered pet is shown before it can be taken (authored)
  std::vector<double> _PetShownUntil;  // game time each pet of _PetObjects may go, same order

 protected:
  void Save();
  // Loads the saved record, or makes a fresh one, and makes it agree with the content: the
  // capacity is the species' base plus the cage upgrades bought, and no more pets than places.
  // Mended values are reported with the key; a damaged upgrade record is rebuilt from the
  // cage's capacity.
  void LoadSavedData();
  std::string SaveKey() const;
};
