// Attack_Health_Info.
#include "GamePlay/Animal/Intelligence/Attack_Health_Info.h"

#include "Engine/Audio/AudioSource.h"
#include "Engine/Physics/Collider.h"
#include "Engine/Reflect/Registry.h"
#include "Engine/Render/ParticleSystem.h"
#include "GamePlay/Animal/Animal_AnimatorController.h"
#include "GamePlay/Animal/Animal_Communicator.h"
#include "GamePlay/Animal/Animal_Movement.h"
#include "GamePlay/Animal/Intelligence/Attack_Animal_Intelligence.h"
#include "GamePlay/Timer_Update.h"
#include "GameSetting_ScriptableObject.h"

// Lets a fighting animal take hits without flinching: the base class counts the damage, and only a
// deadly hit goes further. Death then passes through the communicator to the animator, the
// movement and the communicator's own Death.
WK_REGISTER(Attack_Health_Info, Animal_HealthInfo) {}

void Attack_Health_Info::Awake() {
  Animal_HealthInfo::Awake();
  // Null when the animal's intelligence is of another kind, or when there is no communicator.
  _AttackAnimalIntelligence =
      _AnimalCommunicator
          ? dynamic_cast<Attack_Animal_Intelligence*>(_AnimalCommunicator->Pub_AnimalIntelligence)
          : nullptr;
}

bool Attack_Health_Info::Damage(int damage, GameObject* obj) {
  const bool dead = Animal_HealthInfo::Damage(damage, obj);
  if (dead && _AnimalCommunicator) {
    // Animator and movement are each optional, but Death is called whenever there is a
    // communicator.
    if (_AnimalCommunicator->Pub_AnimalAnimatorController)
      _AnimalCommunicator->Pub_AnimalAnimatorController->DeathState();
    if (_AnimalCommunicator->Pub_AnimalMovement) _AnimalCommunicator->Pub_AnimalMovement->Stop();
    _AnimalCommunicator->Death();
  }
  return dead;
}
