// Animal_AnimatorController.
#include "GamePlay/Animal/Animal_AnimatorController.h"

#include "Engine/Animation/Animator.h"
#include "Engine/Core/World.h"
#include "Engine/Reflect/Registry.h"

// Turns each requested behaviour into animator parameters plus a local offset of the model. Awake
// must run first, since the other methods address parameters by the ids it hashes. Each behaviour
// method sets its parameters and ends in Place; with no animator linked, both steps do nothing.
WK_REGISTER(Animal_AnimatorController, Component) {
  t.Field("State", &Animal_AnimatorController::State);
  t.Field("HitString", &Animal_AnimatorController::HitString);
  t.Field("Shift", &Animal_AnimatorController::Shift);
  t.Field("Death", &Animal_AnimatorController::Death);
  t.Field("Blend", &Animal_AnimatorController::Blend);
  t.Field("Walkable", &Animal_AnimatorController::Walkable);
  t.Field("_ZeroVector", &Animal_AnimatorController::_ZeroVector);
  t.Field("_RunVector", &Animal_AnimatorController::_RunVector);
  t.Field("_Animator", &Animal_AnimatorController::_Animator);
}

// The names are hashed once here, so a name changed later has no effect until this runs again.
void Animal_AnimatorController::Awake() {
  stateId_ = Animator::StringToHash(State);
  hitId_ = Animator::StringToHash(HitString);
  shiftId_ = Animator::StringToHash(Shift);
  deathId_ = Animator::StringToHash(Death);
  blendId_ = Animator::StringToHash(Blend);
  walkableId_ = Animator::StringToHash(Walkable);
}

// Moves the animator's own transform relative to its parent.
void Animal_AnimatorController::Place(const Vec3& offset) {
  if (_Animator) _Animator->transform()->SetLocalPosition(offset);
}

void Animal_AnimatorController::Idle(int value) {
  if (_Animator) {
    _Animator->SetInteger(stateId_, 0);
    _Animator->SetTrigger(shiftId_);
    // Range excludes its upper bound, so -1 gives 1, 2 or 3; other values pass through unchanged.
    _Animator->SetFloat(walkableId_, static_cast<float>(value == -1 ? Random::Range(1, 4) : value));
  }
  Place(_ZeroVector);
}

void Animal_AnimatorController::Hit(int value) {
  if (_Animator) {
    _Animator->SetTrigger(hitId_);
    _Animator->SetTrigger(shiftId_);
    _Animator->SetFloat(blendId_, static_cast<float>(value));
    // Only a running animal changes here: 5 becomes 6, while a walk (4) or an idle keeps its
    // value. A second hit finds 6 and leaves it; the next Run() sets 5 again. Exact comparison
    // works because small whole numbers are exact in a float.
    if (_Animator->GetFloat(walkableId_) == 5.0f) _Animator->SetFloat(walkableId_, 6.0f);
  }
  Place(_ZeroVector);
}

void Animal_AnimatorController::Walk() {
  if (_Animator) {
    _Animator->SetInteger(stateId_, 0);
    _Animator->SetTrigger(shiftId_);
    _Animator->SetFloat(walkableId_, 4.0f);
  }
  Place(_ZeroVector);
}

void Animal_AnimatorController::Run() {
  if (_Animator) {
    _Animator->SetInteger(stateId_, 0);
    _Animator->SetTrigger(shiftId_);
    _Animator->SetFloat(walkableId_, 5.0f);
  }
  Place(_RunVector);
}

void Animal_AnimatorController::Attack() {
  if (_Animator) {
    _Animator->SetInteger(stateId_, 1);
    _Animator->SetTrigger(shiftId_);
    _Animator->SetFloat(blendId_, static_cast<float>(Random::Range(0, 4)));
  }
  Place(_ZeroVector);
}

void Animal_AnimatorController::DeathState() {
  if (_Animator) {
    _Animator->SetTrigger(hitId_);
    // A bool, unlike the triggers around it, stays set until something clears it.
    _Animator->SetBool(deathId_, true);
    _Animator->SetTrigger(shiftId_);
    _Animator->SetFloat(blendId_, static_cast<float>(Random::Range(1, 3)));
  }
  Place(_ZeroVector);
}
