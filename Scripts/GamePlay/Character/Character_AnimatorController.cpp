// Character_AnimatorController.
#include "GamePlay/Character/Character_AnimatorController.h"

#include "Engine/Animation/Animator.h"
#include "Engine/Reflect/Registry.h"
#include "GamePlay/Character/Character_Communicator.h"
#include "GamePlay/Character/Character_Movement.h"

// Pub_Type decides which controller the animator runs and whether walking values reach it. While
// the component is enabled, the movement component's move and idle events both feed the Blend
// parameter through Move. Attack with value 3 borrows the prop set, and the timer hands it back
// after 0.75 s. ConvertToPropAnimation starts no timer, so a caller that ends it sets Pub_Type and
// then calls Change_AnimatorController, in that order.
WK_ENUM(Character_AnimatorController::_Type, {{"Atack", Character_AnimatorController::_Type::Atack},
                                              {"Normal", Character_AnimatorController::_Type::Normal},
                                              {"Prop", Character_AnimatorController::_Type::Prop}});

WK_REGISTER(Character_AnimatorController, Timer_Update) {
  t.Field("Pub_Type", &Character_AnimatorController::Pub_Type);
  t.Field("_BaseRuntimeAnimatorController", &Character_AnimatorController::_BaseRuntimeAnimatorController);
  t.Field("_AttackRuntimeAnimatorController", &Character_AnimatorController::_AttackRuntimeAnimatorController);
  t.Field("_PropRuntimeAnimatorController", &Character_AnimatorController::_PropRuntimeAnimatorController);
  t.Field("State", &Character_AnimatorController::State);
  t.Field("Blend", &Character_AnimatorController::Blend);
  t.Field("_CharacterCommunicator", &Character_AnimatorController::_CharacterCommunicator);
  t.Field("_Animator", &Character_AnimatorController::_Animator);
}

// Idle is routed to Move as well because it carries 0, which brings the blend back to standing.
void Character_AnimatorController::OnEnable() {
  if (_CharacterCommunicator && _CharacterCommunicator->Pub_CharacterMovement) {
    _CharacterCommunicator->Pub_CharacterMovement->MoveEvent.Add(this, &Character_AnimatorController::Move);
    _CharacterCommunicator->Pub_CharacterMovement->IdleEvent.Add(this, &Character_AnimatorController::Move);
  }
}

void Character_AnimatorController::OnDisable() {
  if (_CharacterCommunicator && _CharacterCommunicator->Pub_CharacterMovement) {
    _CharacterCommunicator->Pub_CharacterMovement->MoveEvent.Remove(this, &Character_AnimatorController::Move);
    _CharacterCommunicator->Pub_CharacterMovement->IdleEvent.Remove(this, &Character_AnimatorController::Move);
  }
}

// A null controller leaves the current set running, so an unassigned set never blanks the
// animator.
void Character_AnimatorController::SetController(AnimatorController* c) {
  if (_Animator && c) _Animator->SetController(c);
}

void Character_AnimatorController::Move(float value) {
  // In Prop mode Blend selects the prop animation, so a walking value must not overwrite it.
  if (Pub_Type == _Type::Prop || !_Animator) return;
  _Animator->SetFloat(Blend, value);
}

// Reads Pub_Type, so the type has to be updated before this call.
void Character_AnimatorController::Change_AnimatorController() {
  SetController(Pub_Type == _Type::Normal ? _BaseRuntimeAnimatorController : _AttackRuntimeAnimatorController);
}

void Character_AnimatorController::Attack(int value) {
  // State goes to 1 for every value, and Base sets it back to 0.
  if (_Animator) _Animator->SetInteger(State, 1);
  if (value != 3) {
    // A normal swing turns the object 90 degrees about its local Y axis, and Base undoes the turn.
    transform()->SetLocalEulerAngles(Vec3(0, 90, 0));
    if (_Animator) _Animator->SetFloat(Blend, static_cast<float>(value));
    return;
  }
  // The type changes first so that Move stops writing Blend; the 3 set below then lasts until the
  // timer ends.
  Pub_Type = _Type::Prop;
  SetController(_PropRuntimeAnimatorController);
  if (_Animator) {
    // The trigger and the blend are set after the controller switch, so they address the prop set.
    _Animator->SetTrigger("Start");
    _Animator->SetFloat(Blend, 3);
  }
  SetTimer(0.75f);
}

void Character_AnimatorController::Timer_Complete() {
  Pub_Type = _Type::Normal;
  Change_AnimatorController();
}

// Ends a swing but leaves Pub_Type and the current controller as they are.
void Character_AnimatorController::Base() {
  if (_Animator) _Animator->SetInteger(State, 0);
  transform()->SetLocalEulerAngles(Vec3(0, 0, 0));
}

void Character_AnimatorController::ConvertToPropAnimation(int value) {
  Pub_Type = _Type::Prop;
  SetController(_PropRuntimeAnimatorController);
  if (_Animator) _Animator->SetFloat(Blend, static_cast<float>(value));
  // Clears the 90 degree turn a swing may have left behind.
  transform()->SetLocalEulerAngles(Vec3(0, 0, 0));
}

void Character_AnimatorController::ChangeState(int value) {
  if (_Animator) _Animator->SetInteger(State, value);
}
