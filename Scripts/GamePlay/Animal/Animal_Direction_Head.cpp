// Animal_Direction_Head.
#include "GamePlay/Animal/Animal_Direction_Head.h"

#include "Engine/Audio/AudioSource.h"
#include "Engine/Reflect/Registry.h"
#include "GamePlay/Animal/Animal_AnimatorController.h"
#include "GamePlay/Animal/Animal_Communicator.h"
#include "GamePlay/Animal/Animal_Movement.h"
#include "GameSetting_ScriptableObject.h"

// Passes timer and animation events on to the animal's movement and animator, holding no state of
// its own beyond the timer. Idle_Position and Attack_Position are registered as operations, while
// Hit_Reaction is reached from code only.
WK_REGISTER(Animal_Direction_Head, Timer_Update) {
  t.Field("_AnimalCommunicator", &Animal_Direction_Head::_AnimalCommunicator);
  t.Field("_GameSetting", &Animal_Direction_Head::_GameSetting);
  t.Field("_AudioSource", &Animal_Direction_Head::_AudioSource);
  t.Operation("Idle_Position", &Animal_Direction_Head::Idle_Position);
  t.Operation("Attack_Position", &Animal_Direction_Head::Attack_Position);
}

// Runs on each enable, so an animal reused from a pool gets its delayed first walk again.
void Animal_Direction_Head::OnEnable() {
  SetTimer(1.0f);
}

void Animal_Direction_Head::Timer_Complete() {
  if (_AnimalCommunicator && _AnimalCommunicator->Pub_AnimalMovement)
    _AnimalCommunicator->Pub_AnimalMovement->FindTarget(_AnimalCommunicator->Pub_RunningNature_Bool);
}

void Animal_Direction_Head::Idle_Position() {
  if (_AnimalCommunicator) _AnimalCommunicator->FindTarget(_AnimalCommunicator->Pub_RunningNature_Bool);
}

void Animal_Direction_Head::Attack_Position() {
  if (!_AnimalCommunicator) return;
  // Stop also frees the waypoint and clears the target; while a target is set,
  // Animal_Movement::FindTarget returns at once and no fresh one could be picked after the attack.
  if (_AnimalCommunicator->Pub_AnimalMovement) _AnimalCommunicator->Pub_AnimalMovement->Stop();
  if (_AnimalCommunicator->Pub_AnimalAnimatorController)
    _AnimalCommunicator->Pub_AnimalAnimatorController->Attack();
}

void Animal_Direction_Head::Hit_Reaction() {
  if (!_AnimalCommunicator || !_AnimalCommunicator->Pub_AnimalMovement) return;
  _AnimalCommunicator->Pub_AnimalMovement->Hit();
  _AnimalCommunicator->Pub_AnimalMovement->FindTarget(true);
}
