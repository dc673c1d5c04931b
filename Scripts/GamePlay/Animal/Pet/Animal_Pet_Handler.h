// A pet: the cage and lead form of a carried animal. A cage takes it from the species' pet
// pool, tweens it onto a free spot (`path`) and starts its timer; on arrival it idles and
// calls out. A customer walks it away and releases it back to the pool.
#pragma once

#include "GamePlay/Timer_Update.h"

class Animal_Data_ScriptableObject;
class Animal_Pet_AnimatorController;
class AudioSource;
class GameSetting_ScriptableObject;
class Path_Info;
class Pooling_Objects_Manager;

class Animal_Pet_Handler : public Timer_Update {
 public:
  void Timer_Complete() override;

  void Set_Pooling_Objects_Manager(Pooling_Objects_Manager* m_pooling_Objects_Manager) {
    _Pooling_Objects_Manager = m_pooling_Objects_Manager;
  }
  // Arrival after `Speed` seconds of tweening (plus a tenth of a second).
  void Initialiation(float Speed) { SetTimer(Speed + 0.1f); }
  void Walk();
  // Back to the pet pool (nothing happens without one).
  void ReleaseMe();
  void ResetMe() {}
  Animal_Pet_AnimatorController* Get_AnimalPet_AnimatorController() const {
    return _AnimalPet_AnimatorController;
  }

  Animal_Data_ScriptableObject* _AnimalData = nullptr;
  Animal_Pet_AnimatorController* _AnimalPet_AnimatorController = nullptr;
  AudioSource* _AudioSource = nullptr;
  GameSetting_ScriptableObject* _GameSetting = nullptr;
  Pooling_Objects_Manager* _Pooling_Objects_Manager = nullptr;
  Path_Info* path = nullptr;
};
