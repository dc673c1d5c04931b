// The keeper's melee zone and weapon chooser. An animal body entering the zone is hit with
// the keeper's damage (unless its species is carried to the limit: then it only shows its
// badge) and the keeper swings the weapon its species is caught with; 0.35 s after the last
// swing every beaten animal swung at is collected into the backpack.
#pragma once

#include <vector>

#include "GamePlay/Timer_Update.h"

class Character_Weapon_Handler;
class Character_Communicator;
class Generic_Trigger_Enter;
class Integer_ScriptableObject;

class Character_Weapon_Switch_Handler : public Timer_Update {
 public:
  static constexpr float kCollectDelay = 0.35f;

  void OnEnable() override;
  void OnDisable() override;
  void Timer_Complete() override;

  // A swing at `Capture` (the animal's root) with the weapon of kind `m_ScriptableObject`.
  void Attack(Integer_ScriptableObject* m_ScriptableObject, GameObject* Capture);
  // The first weapon of that kind, or none.
  Character_Weapon_Handler* Compare(Integer_ScriptableObject* m_ScriptableObject);
  void _OnTriggerEnter(GameObject* other);
  void _OnTriggerExit(GameObject* other);

  std::vector<Character_Weapon_Handler*> _Weapons;
  Character_Communicator* _CharacterCommunicator = nullptr;
  GameObject* _Capture = nullptr;
  Character_Weapon_Handler* Last_Character_Weapon_Handler = nullptr;
  Generic_Trigger_Enter* _Collider = nullptr;
  std::vector<GameObject*> _Captures;  // a stack: animals swung at since the last collection
};
