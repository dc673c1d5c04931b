// The shared settings asset: the sound catalogue, player and level data, and the input-stop
// flag that freezes the keeper's joystick while it is set. One instance survives scene reloads.
#pragma once

#include "Engine/Reflect/Asset.h"

class Sounds_Data_ScriptableObject;
class Player_Data_ScriptableObject;
class Level_Xp_Data_ScriptableObject;

class GameSetting_ScriptableObject : public ScriptableObject {
 public:
  // Called at the start of gameplay: input is enabled again (it may have been stopped when the
  // scene was reloaded while the keeper was hurt).
  void GamePlay_Initialization() { Stop_Input = false; }

  Sounds_Data_ScriptableObject* SoundsData = nullptr;
  Player_Data_ScriptableObject* PlayerData = nullptr;
  Level_Xp_Data_ScriptableObject* LevelXpData = nullptr;
  bool Stop_Input = false;
};
