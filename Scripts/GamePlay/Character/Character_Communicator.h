// The keeper's root component: holds the keeper's other components so that props, locks,
// weapons and upgrades reach them through one reference. All links are authored.
#pragma once

#include "Engine/Core/Component.h"

class Character_Movement;
class Character_AnimatorController;
class Character_Weapon_Handler;
class Player_Gun_Appearance_Handler;
class Character_HealthInfo;
class Character_Weapon_Switch_Handler;
class Character_Prop_Handler;
class Character_Animal_Collection_Handler;
class GameSetting_ScriptableObject;
class Player_Data_ScriptableObject;
class Character_Arrow_Handler;

class Character_Communicator : public Component {
 public:
  void OnDisable() override;
  // Applies the speed upgrade level (out of `speedUpgradeLength` levels) to the movement.
  void SetUpgrade(int speedUpgrade, int speedUpgradeLength);
  // How tall and how far round its feet the keeper is drawn: its capsule, or what is drawn of it
  // (a hat, a backpack) where that reaches past. Measured once, the first time it is asked.
  struct DrawnSize {
    float height = 2.0f;
    float radius = 0.5f;
  };
  const DrawnSize& Drawn();

  Character_Movement* Pub_CharacterMovement = nullptr;
  Character_AnimatorController* Pub_AnimatorController = nullptr;
  Character_Weapon_Handler* Pub_WeaponHandler = nullptr;
  Player_Gun_Appearance_Handler* Pub_GunAppearanceHandler = nullptr;
  Character_HealthInfo* Pub_HealthInfo = nullptr;
  Character_Weapon_Switch_Handler* Pub_Character_Weapon_Switch_Handler = nullptr;
  Character_Prop_Handler* Pub_Character_Prop_Handler = nullptr;
  Character_Animal_Collection_Handler* Pub_Character_Animal_Collection_Handler = nullptr;
  GameSetting_ScriptableObject* Pub_GameSetting = nullptr;
  GameObject* Pub_CaptureParent = nullptr;
  GameObject* Pub_Backpack = nullptr;
  Player_Data_ScriptableObject* Pub_PlayerData = nullptr;
  Character_Arrow_Handler* Pub_Character_Arrow_Handler = nullptr;

 private:
  DrawnSize drawn_;
  bool drawnMeasured_ = false;
};
