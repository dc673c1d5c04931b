// Deer_HealthInfo.
#include "GamePlay/Animal/Deer/Deer_HealthInfo.h"

#include "Engine/Audio/AudioSource.h"
#include "Engine/Physics/Collider.h"
#include "Engine/Reflect/Registry.h"
#include "Engine/Render/Material.h"
#include "Engine/Render/ModelRenderer.h"
#include "Engine/Render/ParticleSystem.h"
#include "GamePlay/Animal/Animal_Communicator.h"
#include "GamePlay/Animal/Animal_Data_ScriptableObject.h"
#include "GamePlay/Animal/Animal_Movement.h"
#include "GamePlay/Timer_Update.h"
#include "GameSetting_ScriptableObject.h"
#include "Sound/Animal_Sounds_ScriptableObject.h"
#include "Sound/Character_Sound_ScriptableObject.h"
#include "Sound/Sounds_Data_ScriptableObject.h"

// Plays the deer's answer to a hit as a chain on one timer: Damage arms FlashOn, and FlashOn arms
// FlashOff. Each step replaces the timer's action and starts a new quarter of a second. The base
// class decides whether the deer is dead, and the rest of Damage follows from that answer.
WK_REGISTER(Deer_HealthInfo, Animal_HealthInfo) {
  t.Field("_Skin", &Deer_HealthInfo::_Skin);
  t.Field("_DeerMaterial", &Deer_HealthInfo::_DeerMaterial);
  t.Field("_HitDeerMaterial", &Deer_HealthInfo::_HitDeerMaterial);
}

bool Deer_HealthInfo::Damage(int damage, GameObject* obj) {
  const bool dead = Animal_HealthInfo::Damage(damage, obj);
  Animal_Movement* movement = _AnimalCommunicator ? _AnimalCommunicator->Pub_AnimalMovement : nullptr;
  if (dead) {
    if (movement) movement->Stop();
    if (_AnimalCommunicator) {
      _AnimalCommunicator->Death();
      if (_AnimalCommunicator->Pub_AnimalData && _AnimalCommunicator->Pub_AnimalData->_SoundData)
        _AnimalCommunicator->Pub_AnimalData->_SoundData->Play_CaptureSound(_AudioSource);
    }
  } else {
    // The survivor's speed factor is doubled, and it stays untouchable until FlashOff switches it
    // back on: 0.25 s before the flash plus 0.25 s of flash makes 0.5 s.
    if (movement) movement->SetSpeedFactor(2);
    OnEnableDisable(false);
  }
  // Armed for a beaten deer as well, so the last hit also shows its flash and plays the bat sound.
  if (_TimerUpdate) {
    _TimerUpdate->Configure([this] { FlashOn(); });
    _TimerUpdate->SetTimer(0.25f);
  }
  return dead;
}

void Deer_HealthInfo::FlashOn() {
  if (_Skin) _Skin->SetMaterial(_HitDeerMaterial);
  if (_GameSetting && _GameSetting->SoundsData && _GameSetting->SoundsData->CharacterSounds)
    _GameSetting->SoundsData->CharacterSounds->Play_BatHit_Sounds(_AudioSource);
  if (_TimerUpdate) {
    _TimerUpdate->Configure([this] { FlashOff(); });
    _TimerUpdate->SetTimer(0.25f);
  }
}

void Deer_HealthInfo::FlashOff() {
  if (_Skin) _Skin->SetMaterial(_DeerMaterial);
  OnEnableDisable(true);
}
