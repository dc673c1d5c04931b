// Customer_AnimatorController.
#include "GamePlay/Character/Customer/Customer_AnimatorController.h"

#include "Engine/Animation/Animator.h"
#include "Engine/Reflect/Registry.h"

// Turns idle and walk requests into one animator float, hashing the parameter name and skipping
// the write when the value has not changed.
WK_REGISTER(Customer_AnimatorController, Component) {
  t.Field("Blend", &Customer_AnimatorController::Blend);
  t.Field("_Animator", &Customer_AnimatorController::_Animator);
}

void Customer_AnimatorController::Awake() {
  blendId_ = Animator::StringToHash(Blend);
}

void Customer_AnimatorController::Set(float value) {
  // ResetMe leaves -1 here, which equals neither 0 nor 1, so the first request after a reset
  // passes this check.
  if (_LastBlendValue == value) return;
  _LastBlendValue = value;
  if (!blendId_) blendId_ = Animator::StringToHash(Blend);  // called before its first activation
  if (_Animator) _Animator->SetFloat(blendId_, value);
}
