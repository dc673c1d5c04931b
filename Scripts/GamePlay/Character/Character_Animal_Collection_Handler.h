// Collects beaten animals: each jumps into the keeper's backpack and shrinks away, goes back
// to its pool, and the HUD adds it to the species' carried count. A moment after the last
// one the backpack closes with a sound.
#pragma once

#include "GamePlay/Timer_Update.h"

class Character_Communicator;
class Animal_HealthInfo;
class AudioSource;

class Character_Animal_Collection_Handler : public Timer_Update {
 public:
  void Timer_Complete() override;
  void CollectAnimal(Animal_HealthInfo* animal_HealthInfo);

  Character_Communicator* _CharacterCommunicator = nullptr;
  AudioSource* _AudioSource = nullptr;
  AudioSource* _AudioSource2 = nullptr;
};
