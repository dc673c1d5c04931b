// The root of a wild animal: links its movement, health, animator, intelligence and direction
// head, names its species and the object the gun aims at, and remembers the production
// manager it came from so that a captured animal can go back to its pool.
#pragma once

#include "GamePlay/Timer_Update.h"

class Animal_Movement;
class Animal_HealthInfo;
class Animal_AnimatorController;
class Animal_Intelligence;
class Animal_Direction_Head;
class GameSetting_ScriptableObject;
class Animal_Data_ScriptableObject;
class Animal_Production_Manager;
class Animal_Waypoint_Manager;

class Animal_Communicator : public Timer_Update {
 public:
  void Timer_Complete() override;
  virtual void Hit_Reaction();
  virtual void FindTarget(bool Running);

  // A fresh spawn: health reset, root untagged, waypoints handed to the movement.
  void Intialize(Animal_Production_Manager* pools, Animal_Waypoint_Manager* animal_Waypoint_Manager);
  // Back to the production manager's pool after `m_time` seconds.
  void Release(float m_time) { SetTimer(m_time); }
  void Death();
  bool IsDead() const;

  Animal_Movement* Pub_AnimalMovement = nullptr;
  Animal_HealthInfo* Pub_AnimalHealthInfo = nullptr;
  Animal_AnimatorController* Pub_AnimalAnimatorController = nullptr;
  Animal_Intelligence* Pub_AnimalIntelligence = nullptr;
  Animal_Direction_Head* Pub_AnimalDirectionHead = nullptr;
  GameSetting_ScriptableObject* Pub_GameSetting = nullptr;
  Animal_Data_ScriptableObject* Pub_AnimalData = nullptr;
  GameObject* Pub_GunTarget = nullptr;
  bool Pub_RunningNature_Bool = false;
  Animal_Production_Manager* Pub_Pooling_Objects_Manager = nullptr;
};
