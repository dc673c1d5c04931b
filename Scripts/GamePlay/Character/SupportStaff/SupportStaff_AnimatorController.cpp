// SupportStaff_AnimatorController.
#include "GamePlay/Character/SupportStaff/SupportStaff_AnimatorController.h"

#include "Engine/Animation/Animator.h"
#include "Engine/Reflect/Registry.h"

// Drives one animator float that selects the motion. Set skips a value that is already in place,
// while Play_Working writes 2 itself and starts a timer whose completion returns the figure to
// idle.
WK_REGISTER(SupportStaff_AnimatorController, Timer_Update) {
  t.Field("Blend", &SupportStaff_AnimatorController::Blend);
  t.Field("_Animator", &SupportStaff_AnimatorController::_Animator);
  t.Operation("Play_Working", &SupportStaff_AnimatorController::Play_Working);
}

void SupportStaff_AnimatorController::Awake() {
  blendId_ = Animator::StringToHash(Blend);
}

void SupportStaff_AnimatorController::Set(float value) {
  // The stored value starts at -1, which no motion uses, so the first Set gets through.
  if (_LastBlendValue == value) return;
  _LastBlendValue = value;
  if (!blendId_) blendId_ = Animator::StringToHash(Blend);  // called before its first activation
  if (_Animator) _Animator->SetFloat(blendId_, value);
}

void SupportStaff_AnimatorController::Play_Working() {
  if (_LastBlendValue == 1) return;
  // Written even when already working, so the motion and its second start over.
  _LastBlendValue = 2;
  if (_Animator) _Animator->SetFloat(blendId_, 2);
  SetTimer(1);
}
