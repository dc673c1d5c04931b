// Attack_Animal_Direction_Head.
#include "GamePlay/Animal/Attack_Animal_Direction_Head.h"

#include "Engine/Audio/AudioSource.h"
#include "Engine/Reflect/Registry.h"
#include "GamePlay/Animal/Animal_Communicator.h"
#include "GamePlay/Animal/Animal_Movement.h"

// Turns a hit on a fighting animal into a call to its movement, reached through the communicator,
// and leaves the head itself unchanged.
WK_REGISTER(Attack_Animal_Direction_Head, Animal_Direction_Head) {}

void Attack_Animal_Direction_Head::Hit_Reaction() {
  // Either link may be unset, and the hit then has no effect here.
  if (_AnimalCommunicator && _AnimalCommunicator->Pub_AnimalMovement)
    _AnimalCommunicator->Pub_AnimalMovement->Hit();
}
