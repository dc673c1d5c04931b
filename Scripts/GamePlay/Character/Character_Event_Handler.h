// Receives the keeper's animation events: footsteps (at most one sound per 0.25 s) and the
// impact of a harvesting swing, which makes the worked prop take a hit.
#pragma once

#include "GamePlay/Timer_Update.h"

class Character_Communicator;
class GameSetting_ScriptableObject;
class AudioSource;

class Character_Event_Handler : public Timer_Update {
 public:
  void Timer_Complete() override { AllowFootStep = false; }
  void Play_FootStepsSound();
  void PropOperationEvent();

  Character_Communicator* _CharacterCommunicator = nullptr;
  GameSetting_ScriptableObject* _GameSetting = nullptr;
  AudioSource* _AudioSource = nullptr;
  bool AllowFootStep = false;
};

// The keeper carries this subclass.
class Player_Event_Handler : public Character_Event_Handler {};
