// Rabbit_HealthInfo.
#include "GamePlay/Animal/Rabbit/Rabbit_HealthInfo.h"

#include "Engine/Audio/AudioSource.h"
#include "Engine/Core/World.h"
#include "Engine/Physics/Collider.h"
#include "Engine/Reflect/Registry.h"
#include "Engine/Render/ParticleSystem.h"
#include "GamePlay/Animal/Animal_AnimatorController.h"
#include "GamePlay/Animal/Animal_Communicator.h"
#include "GamePlay/Animal/Animal_Movement.h"
#include "GamePlay/Timer_Update.h"
#include "GameSetting_ScriptableObject.h"

// Lets the base class apply the damage and then passes the outcome on through the communicator: a
// dead rabbit is stopped and put into its death, a survivor gets a hit animation and a hit
// reaction. The base result is returned unchanged, with or without a communicator, so the caller
// still learns whether the rabbit is dead.
WK_REGISTER(Rabbit_HealthInfo, Animal_HealthInfo) {}

bool Rabbit_HealthInfo::Damage(int damage, GameObject* obj) {
  const bool dead = Animal_HealthInfo::Damage(damage, obj);
  if (!_AnimalCommunicator) return dead;
  if (dead) {
    if (_AnimalCommunicator->Pub_AnimalMovement) _AnimalCommunicator->Pub_AnimalMovement->Stop();
    _AnimalCommunicator->Death();
  } else {
    if (_AnimalCommunicator->Pub_AnimalAnimatorController)
      _AnimalCommunicator->Pub_AnimalAnimatorController->Hit(Random::Range(1, 4));
    _AnimalCommunicator->Hit_Reaction();
  }
  return dead;
}
