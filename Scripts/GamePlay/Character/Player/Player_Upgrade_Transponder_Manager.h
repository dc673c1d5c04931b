// Turns the keeper's saved upgrade levels into the keeper's values (walking speed, damage,
// carrying capacity), once at start and again after every purchase at the keeper's board.
#pragma once

#include <vector>

#include "GamePlay/UI/Upgrade/Upgrade_Transponder.h"

class Upgrade_Data_Container_ScriptableObject;
class Character_Communicator;
class UpgradeHandler;
class GameSetting_ScriptableObject;
class Player_Data_ScriptableObject;
class Animal_Data_ScriptableObject;

class Player_Upgrade_Transponder_Manager : public Upgrade_Transponder {
 public:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void Upgrade(int id, int Id, int index) override;

  void AddIn_AnimalData_List(Animal_Data_ScriptableObject* animal_Data_ScriptableObject);
  Character_Communicator* Get_Player() { return _CharacterCommunicator; }
  // The damage of one melee hit at `level` out of `steps` price steps.
  static int DamageFor(int level, int steps);

  Upgrade_Data_Container_ScriptableObject* _Container = nullptr;
  Character_Communicator* _CharacterCommunicator = nullptr;
  UpgradeHandler* _UpgradeHandler = nullptr;
  GameSetting_ScriptableObject* _GameSetting = nullptr;
  Player_Data_ScriptableObject* _PlayerData = nullptr;
  std::vector<Animal_Data_ScriptableObject*> _AnimalData_List;
};
