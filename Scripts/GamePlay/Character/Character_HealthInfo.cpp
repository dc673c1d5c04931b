// Character_HealthInfo.
#include "GamePlay/Character/Character_HealthInfo.h"

#include <algorithm>

#include "Engine/Core/World.h"
#include "Engine/Reflect/Registry.h"
#include "Engine/Render/ModelRenderer.h"
#include "GamePlay/Character/Character_AnimatorController.h"
#include "GamePlay/Character/Character_Communicator.h"
#include "GamePlay/Timer_Update.h"
#include "GameSetting_ScriptableObject.h"
#include "Sound/Sounds_Data_ScriptableObject.h"
#include "Static_Events.h"
#include "Vibration/My_Vibration.h"

// Turns a hit on the keeper into a timed reaction and keeps the health bar in step with the
// health. Damage lets the base class take the hit first, then starts the flash, the input stop and
// the bar; CompleteEvent, called through _TimerUpdate, undoes the flash and the input stop. The
// bar has its own clock: ShowHealth writes _HealthBarHideAt, and Update hides the bar once game
// time reaches it.
WK_REGISTER(Character_HealthInfo, Health_Info) {
  t.Field("_CharacterCommunicator", &Character_HealthInfo::_CharacterCommunicator);
  t.Field("_TimerUpdate", &Character_HealthInfo::_TimerUpdate);
  t.Field("_Skin", &Character_HealthInfo::_Skin);
  t.Field("_HitMaterial", &Character_HealthInfo::_HitMaterial);
  t.Field("_HealthBar", &Character_HealthInfo::_HealthBar);
  t.Field("_HealthBarFill", &Character_HealthInfo::_HealthBarFill);
  t.Field("_HealthBarWidth", &Character_HealthInfo::_HealthBarWidth).Min(0);
  t.Field("_HealthBarShowTime", &Character_HealthInfo::_HealthBarShowTime).Min(0);
  t.Field("_VibrationMilliseconds", &Character_HealthInfo::_VibrationMilliseconds).Min(0);
}

void Character_HealthInfo::Start() {
  // A keeper that starts the scene hurt has not just been hit: no bar until the next hit.
  if (_HealthBar) _HealthBar->SetActive(false);
}

void Character_HealthInfo::Update() {
  if (_HealthBarHideAt < 0 || Time::time() < _HealthBarHideAt) return;
  _HealthBarHideAt = -1;
  if (_HealthBar) _HealthBar->SetActive(false);
}

// Each call while injured restarts the whole show time: with 3 s, hits at 10 s and 12 s keep the
// bar up until 15 s. The fill is updated even when the bar is switched off.
void Character_HealthInfo::ShowHealth() {
  const bool show = IsInjured();
  if (_HealthBar) _HealthBar->SetActive(show);
  _HealthBarHideAt = show ? Time::time() + _HealthBarShowTime : -1.0f;
  if (!_HealthBarFill) return;
  // The casts prevent integer division, and the clamp keeps health below zero from giving the fill
  // a negative scale. A maximum of zero counts as empty instead of dividing by it.
  const float left =
      _MaxHealth > 0 ? std::clamp(static_cast<float>(_Health) / static_cast<float>(_MaxHealth), 0.0f, 1.0f)
                     : 0.0f;
  // The fill shrinks towards the bar's left end: its centre sits half the lost width to the left.
  Vec3 scale = _HealthBarFill->localScale();
  scale.x = left;
  _HealthBarFill->SetLocalScale(scale);
  Vec3 at = _HealthBarFill->localPosition();
  // With a width of 2 and 3 of 4 health left, left is 0.75 and the centre moves to -0.25, so the
  // fill spans -1 to 0.5.
  at.x = -0.5f * _HealthBarWidth * (1.0f - left);
  _HealthBarFill->SetLocalPosition(at);
}

bool Character_HealthInfo::Damage(int damage, GameObject* obj) {
  // Must come first, because ShowHealth below reads the health that remains after this hit.
  const bool dead = Health_Info::Damage(damage, obj);
  Static_Events::Camera_Events.Shake();
  if (_Skin && _HitMaterial) _Skin->SetMaterial(_HitMaterial);
  My_Vibration::Vibrate_It(_VibrationMilliseconds);
  ShowHealth();
  if (_TimerUpdate) {
    _TimerUpdate->Configure([this] { CompleteEvent(); });
    _TimerUpdate->SetTimer(0.5f);
  }
  if (_GameSetting) {
    _GameSetting->Stop_Input = true;
    if (_GameSetting->SoundsData && _GameSetting->SoundsData->CharacterSounds)
      _GameSetting->SoundsData->CharacterSounds->Play_Hurt_Sound(_AudioSource);
  }
  return dead;
}

void Character_HealthInfo::CompleteEvent() {
  if (_Skin) _Skin->SetMaterial(nullptr);
  if (_CharacterCommunicator && _CharacterCommunicator->Pub_AnimatorController)
    _CharacterCommunicator->Pub_AnimatorController->Change_AnimatorController();
  if (_GameSetting) _GameSetting->Stop_Input = false;
}
