// The keeper's health: a hit shakes the camera, plays the hurt sound and freezes input for
// half a second (a new hit restarts the half second).
#pragma once

#include "GamePlay/Character/Health_Info.h"

class Character_Communicator;
class Timer_Update;

class Character_HealthInfo : public Health_Info {
 public:
  bool Damage(int damage, GameObject* obj) override;
  // End of the hit reaction.
  virtual void CompleteEvent();

  Character_Communicator* _CharacterCommunicator = nullptr;
  Timer_Update* _TimerUpdate = nullptr;
};
