// Character_HealthInfo.
#include "GamePlay/Character/Character_HealthInfo.h"

#include "Engine/Reflect/Registry.h"
#include "GamePlay/Character/Character_AnimatorController.h"
#include "GamePlay/Character/Character_Communicator.h"
#include "GamePlay/Timer_Update.h"
#include "GameSetting_ScriptableObject.h"
#include "Sound/Sounds_Data_ScriptableObject.h"
#include "Static_Events.h"

// Damage lets the base class apply the hit, then starts the reaction and stops input;
// CompleteEvent ends it when the separate timer component fires.
WK_REGISTER(Character_HealthInfo, Health_Info) {
  t.Field("_CharacterCommunicator", &Character_HealthInfo::_CharacterCommunicator);
  t.Field("_TimerUpdate", &Character_HealthInfo::_TimerUpdate);
}

bool Character_HealthInfo::Damage(int damage, GameObject* obj) {
  const bool dead = Health_Info::Damage(damage, obj);
  Static_Events::Camera_Events.Shake();
  if (_TimerUpdate) {
    // The callback is set before the timer starts. It captures this, so the component must outlive
    // a pending timer.
    _TimerUpdate->Configure([this] { CompleteEvent(); });
    _TimerUpdate->SetTimer(0.5f);
  }
  if (_GameSetting) {
    // This flag also halts the keeper's movement update, including gravity and look-at turning.
    _GameSetting->Stop_Input = true;
    if (_GameSetting->SoundsData && _GameSetting->SoundsData->CharacterSounds)
      _GameSetting->SoundsData->CharacterSounds->Play_Hurt_Sound(_AudioSource);
  }
  return dead;
}

void Character_HealthInfo::CompleteEvent() {
  // Reloads the set that matches the current Pub_Type, without changing the type.
  if (_CharacterCommunicator && _CharacterCommunicator->Pub_AnimatorController)
    _CharacterCommunicator->Pub_AnimatorController->Change_AnimatorController();
  if (_GameSetting) _GameSetting->Stop_Input = false;
}
