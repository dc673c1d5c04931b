// Base of the keeper's hand-held tools and weapons: its weapon kind and the keeper's links.
// Every operation does nothing here; the bat, the net, the gun and harvesting override them.
#pragma once

#include "GamePlay/Timer_Update.h"

class Integer_ScriptableObject;
class Character_Communicator;
class AudioSource;
class GameSetting_ScriptableObject;

class Character_Weapon_Handler : public Timer_Update {
 public:
  Integer_ScriptableObject* Get_WeaponData() const { return _WeaponData; }
  virtual void AttackCommand(int /*value*/) {}
  virtual void CloseWeapon() {}

  Integer_ScriptableObject* _WeaponData = nullptr;
  Character_Communicator* _CharacterCommunicator = nullptr;
  AudioSource* _AudioSource = nullptr;
  GameSetting_ScriptableObject* _GameSetting = nullptr;
};
