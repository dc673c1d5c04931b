// Player_Gun_Appearance_Handler.
#include "GamePlay/Character/Player/Player_Gun_Appearance_Handler.h"

#include "Engine/Animation/Animator.h"
#include "Engine/Reflect/Registry.h"
#include "Engine/Tween/Tween.h"
#include "GamePlay/Character/Character_AnimatorController.h"
#include "GamePlay/Character/Character_Communicator.h"
#include "GamePlay/Character/Character_Movement.h"
#include "GameSetting_ScriptableObject.h"

// Poses the gun and the hands by gait and plays the recoil of a shot. Movement events reach
// Gun_Handler, which picks a pose from the value and lets Animation start the tweens. _Index
// remembers the current pose, so a stream of events in the same gait starts nothing new. The
// recoil uses _GunChild and the arm objects instead of _Gun and the hand objects, which lets a
// shot and a change of pose run side by side.
WK_REGISTER(Player_Gun_Appearance_Handler, Component) {
  t.Field("_Gun", &Player_Gun_Appearance_Handler::_Gun);
  t.Field("_GunChild", &Player_Gun_Appearance_Handler::_GunChild);
  t.Field("rig_RightHand", &Player_Gun_Appearance_Handler::rig_RightHand);
  t.Field("_RightHandObj", &Player_Gun_Appearance_Handler::_RightHandObj);
  t.Field("_LeftHandObj", &Player_Gun_Appearance_Handler::_LeftHandObj);
  t.Field("_RightArmObj", &Player_Gun_Appearance_Handler::_RightArmObj);
  t.Field("_LeftArmObj", &Player_Gun_Appearance_Handler::_LeftArmObj);
  t.Field("_CharacterCommunicator", &Player_Gun_Appearance_Handler::_CharacterCommunicator);
  t.Field("_GameSetting", &Player_Gun_Appearance_Handler::_GameSetting);
  t.Field("_Animator", &Player_Gun_Appearance_Handler::_Animator);
  t.Field("_Speed", &Player_Gun_Appearance_Handler::_Speed);
  t.Field("_Ease", &Player_Gun_Appearance_Handler::_Ease);
  t.Field("default_Gun_VectorPosition", &Player_Gun_Appearance_Handler::default_Gun_VectorPosition);
  t.Field("default_Gun_VectorEulerAngles", &Player_Gun_Appearance_Handler::default_Gun_VectorEulerAngles);
  t.Field("Run_Gun_VectorPosition", &Player_Gun_Appearance_Handler::Run_Gun_VectorPosition);
  t.Field("Run_Gun_VectorEulerAngles", &Player_Gun_Appearance_Handler::Run_Gun_VectorEulerAngles);
  t.Field("r_IdleCrouch_VectorPosition", &Player_Gun_Appearance_Handler::r_IdleCrouch_VectorPosition);
  t.Field("r_IdleCrouch_VectorEulerAngles", &Player_Gun_Appearance_Handler::r_IdleCrouch_VectorEulerAngles);
  t.Field("r_MidCrouch_VectorPosition", &Player_Gun_Appearance_Handler::r_MidCrouch_VectorPosition);
  t.Field("r_MidCrouch_VectorEulerAngles", &Player_Gun_Appearance_Handler::r_MidCrouch_VectorEulerAngles);
  t.Field("l_IdleCrouch_VectorPosition", &Player_Gun_Appearance_Handler::l_IdleCrouch_VectorPosition);
  t.Field("l_IdleCrouch_VectorEulerAngles", &Player_Gun_Appearance_Handler::l_IdleCrouch_VectorEulerAngles);
  t.Field("l_MidCrouch_VectorPosition", &Player_Gun_Appearance_Handler::l_MidCrouch_VectorPosition);
  t.Field("l_MidCrouch_VectorEulerAngles", &Player_Gun_Appearance_Handler::l_MidCrouch_VectorEulerAngles);
}

void Player_Gun_Appearance_Handler::OnEnable() {
  if (!_CharacterCommunicator) return;
  // Both events feed the same handler, which tells standing from moving by the value alone.
  if (Character_Movement* m = _CharacterCommunicator->Pub_CharacterMovement) {
    m->IdleEvent.Add(this, &Player_Gun_Appearance_Handler::Gun_Handler);
    m->MoveEvent.Add(this, &Player_Gun_Appearance_Handler::Gun_Handler);
  }
  if (!_Animator && _CharacterCommunicator->Pub_AnimatorController)
    _Animator = _CharacterCommunicator->Pub_AnimatorController->Get_Animator();
}

// Undoes the subscriptions of OnEnable; otherwise movement would keep calling a disabled
// component, and the next OnEnable would subscribe on top of the old entry.
void Player_Gun_Appearance_Handler::OnDisable() {
  if (_CharacterCommunicator)
    if (Character_Movement* m = _CharacterCommunicator->Pub_CharacterMovement) {
      m->IdleEvent.Remove(this, &Player_Gun_Appearance_Handler::Gun_Handler);
      m->MoveEvent.Remove(this, &Player_Gun_Appearance_Handler::Gun_Handler);
    }
  Tween::Pause(transform());
  for (GameObject* o : {_Gun, _GunChild, _RightArmObj, _LeftArmObj})
    if (o) Tween::Pause(o->transform());
}

// Exactly 0 selects pose 1, values below 0.4 pose 2, and 0.4 or more pose 3. Going 0, 0.25, 0.39,
// 0.4 therefore changes the pose at 0.25 and at 0.4, while 0.39 stays in pose 2.
void Player_Gun_Appearance_Handler::Gun_Handler(float value) {
  if (value == 0) {
    // The gun's pose is given in the right hand's space, so the parent has to be right before the
    // tween starts. The comparison avoids attaching it again on each event.
    if (_Gun && rig_RightHand && _Gun->transform()->parent() != rig_RightHand->transform())
      _Gun->transform()->SetParent(rig_RightHand->transform(), false);
    Animation(_Gun, default_Gun_VectorPosition, default_Gun_VectorEulerAngles, 1);
    Animation(_RightHandObj, r_IdleCrouch_VectorPosition, r_IdleCrouch_VectorEulerAngles, 1);
    Animation(_LeftHandObj, l_IdleCrouch_VectorPosition, l_IdleCrouch_VectorEulerAngles, 1);
    // Written after the three calls, since Animation compares against it; set earlier, it would
    // make them all return without moving anything.
    _Index = 1;
  } else if (value < 0.4f) {
    if (_Gun && rig_RightHand && _Gun->transform()->parent() != rig_RightHand->transform())
      _Gun->transform()->SetParent(rig_RightHand->transform(), false);
    Animation(_Gun, default_Gun_VectorPosition, default_Gun_VectorEulerAngles, 2);
    Animation(_RightHandObj, r_MidCrouch_VectorPosition, r_MidCrouch_VectorEulerAngles, 2);
    Animation(_LeftHandObj, l_MidCrouch_VectorPosition, l_MidCrouch_VectorEulerAngles, 2);
    _Index = 2;
  } else {
    // Running changes the gun alone. The hand objects keep the pose they had, so going straight
    // from 0 to 0.8 leaves them in the standing one.
    Animation(_Gun, Run_Gun_VectorPosition, Run_Gun_VectorEulerAngles, 3);
    _Index = 3;
  }
}

// _Index starts at 0, which matches no pose, so the first event always gets its tweens.
// _PoseTweens counts objects, not single tweens: a change to slow walking adds 3 when all three
// objects are set, a change to running adds 1.
void Player_Gun_Appearance_Handler::Animation(GameObject* obj, const Vec3& p, const Vec3& r, int Index) {
  if (Index == _Index || !obj) return;
  Transform* t = obj->transform();
  // Halts a change of pose that is still under way, so that two tweens do not pull the object to
  // different places.
  Tween::Pause(t);
  Tween::DOLocalMove(t, p, _Speed).SetEase(_Ease);
  Tween::DOLocalRotate(t, r, _Speed).SetEase(_Ease);
  ++_PoseTweens;
}

// Each part waits 0.125 s, kicks for 0.125 s and returns from 0.25 s to 0.375 s. The second delay
// equals the first delay plus the kick's duration, so the return begins as the kick ends; changing
// one time means changing the other.
void Player_Gun_Appearance_Handler::ShootAnimation() {
  if (_GunChild) {
    Transform* t = _GunChild->transform();
    // Cuts off a recoil still running. The end values are absolute, so quick shots do not add up
    // to a lasting tilt.
    Tween::Pause(t);
    Tween::DOLocalRotate(t, Vec3(-10, 0, 0), 0.125f).SetEase(Ease::Linear).SetDelay(0.125f);
    Tween::DOLocalRotate(t, Vec3(0), 0.125f).SetEase(Ease::Linear).SetDelay(0.25f);
  }
  if (_RightArmObj) {
    Transform* t = _RightArmObj->transform();
    Tween::Pause(t);
    // The arms kick to opposite sides, 1 here and -1 for the left, and both come back to local x
    // 0, which has to be their rest position.
    Tween::DOLocalMoveX(t, 1.0f, 0.125f).SetEase(Ease::Linear).SetDelay(0.125f);
    Tween::DOLocalMoveX(t, 0.0f, 0.125f).SetEase(Ease::Linear).SetDelay(0.25f);
  }
  if (_LeftArmObj) {
    Transform* t = _LeftArmObj->transform();
    Tween::Pause(t);
    Tween::DOLocalMoveX(t, -1.0f, 0.125f).SetEase(Ease::Linear).SetDelay(0.125f);
    Tween::DOLocalMoveX(t, 0.0f, 0.125f).SetEase(Ease::Linear).SetDelay(0.25f);
  }
}
