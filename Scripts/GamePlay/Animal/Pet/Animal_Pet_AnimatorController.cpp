// Animal_Pet_AnimatorController.
#include "GamePlay/Animal/Pet/Animal_Pet_AnimatorController.h"

#include "Engine/Animation/Animator.h"
#include "Engine/Core/World.h"
#include "Engine/Reflect/Registry.h"

// Switches a pet between idling and walking through three animator parameters whose names can be
// authored. The Play operations only choose a blend value, and Set sends it on, using ids that
// Awake has hashed beforehand.
WK_REGISTER(Animal_Pet_AnimatorController, Component) {
  t.Field("_Animator", &Animal_Pet_AnimatorController::_Animator);
  t.Field("State", &Animal_Pet_AnimatorController::State);
  t.Field("Shift", &Animal_Pet_AnimatorController::Shift);
  t.Field("Blend", &Animal_Pet_AnimatorController::Blend);
  t.Operation("PlayIdle", &Animal_Pet_AnimatorController::PlayIdle);
  t.Operation("PlayWalk", &Animal_Pet_AnimatorController::PlayWalk);
  t.Operation("Rest_Behavior", &Animal_Pet_AnimatorController::Rest_Behavior);
}

void Animal_Pet_AnimatorController::Awake() {
  // Parameter names are hashed once; the animator is found below when not authored.
  stateId_ = Animator::StringToHash(State);
  shiftId_ = Animator::StringToHash(Shift);
  blendId_ = Animator::StringToHash(Blend);
  if (!_Animator) _Animator = GetComponentInChildren<Animator>(true);
}

// State is 0 for idle and walk alike, so the blend value alone tells them apart. Without an
// animator the call does nothing.
void Animal_Pet_AnimatorController::Set(float blend) {
  if (!_Animator) return;
  _Animator->SetInteger(stateId_, 0);
  _Animator->SetTrigger(shiftId_);
  _Animator->SetFloat(blendId_, blend);
}

void Animal_Pet_AnimatorController::PlayIdle() {
  // Drawn as a whole number and then converted, so the pet gets one idle and not a mix of two.
  Set(static_cast<float>(Random::Range(0, 2)));
}

void Animal_Pet_AnimatorController::PlayWalk() {
  Set(2.0f);
}
