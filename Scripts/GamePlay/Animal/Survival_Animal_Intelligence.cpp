// Survival_Animal_Intelligence.
#include "GamePlay/Animal/Survival_Animal_Intelligence.h"

#include "Engine/Audio/AudioSource.h"
#include "Engine/Reflect/Registry.h"
#include "GamePlay/Animal/Animal_Communicator.h"
#include "GamePlay/Animal/Animal_Movement.h"
#include "Tags.h"

// Makes a living animal look for a new target when a collider tagged as character detection enters
// its trigger; other colliders, dead animals and animals without a movement component are ignored.
WK_REGISTER(Survival_Animal_Intelligence, Animal_Intelligence) {}

void Survival_Animal_Intelligence::_OnTriggerEnter(GameObject* other) {
  if (other && other->CompareTag(Tags::Character_Detection) && IsAlive() &&
      _AnimalCommunicator->Pub_AnimalMovement)
    _AnimalCommunicator->Pub_AnimalMovement->FindTarget(true);
}
