// A small relay between the animal's animation events and its movement: the first walk a
// second after it appears, a fresh waypoint after an idle, the stop for an attack, and the
// reaction to a hit.
#pragma once

#include "GamePlay/Timer_Update.h"

class Animal_Communicator;
class GameSetting_ScriptableObject;
class AudioSource;

class Animal_Direction_Head : public Timer_Update {
 public:
  void OnEnable() override;
  void Timer_Complete() override;
  virtual void Idle_Position();
  virtual void Attack_Position();
  // Pause for a second, then run to a new waypoint.
  virtual void Hit_Reaction();

  Animal_Communicator* _AnimalCommunicator = nullptr;
  GameSetting_ScriptableObject* _GameSetting = nullptr;
  AudioSource* _AudioSource = nullptr;
};
