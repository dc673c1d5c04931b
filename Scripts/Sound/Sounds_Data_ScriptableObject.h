// The general sound catalogue, reached through the shared settings asset: it holds the keeper's
// and the customers' catalogues and the one-shots of the park (locks, upgrades, doors, the cash
// counter, the tutorial, stars).
#pragma once

#include "Engine/Reflect/Asset.h"
#include "Sound/Character_Sound_ScriptableObject.h"
#include "Sound/Customer_SoundsData_ScriptableObject.h"

class AudioClip;
class AudioSource;

// Not a Sound_ScriptableObject: it plays through the same one-shot rule on its own.
class Sounds_Data_ScriptableObject : public ScriptableObject {
 public:
  void Play_Animal_UI_CounterCollectSound(AudioSource* a) { Play(a, _Animal_UI_CounterCollectSound); }
  void Play_Animal_CollectSound(AudioSource* a) { Play(a, _Animal_CollectSound); }
  void Play_UnlockSound(AudioSource* a) { Play(a, _UnlockSound); }
  void Play_UpgradeSound(AudioSource* a) { Play(a, _UpgradeSound); }
  void Play_ButtonSound(AudioSource* a) { Play(a, _ButtonSound); }
  void Play_BigDoorSound(AudioSource* a) { Play(a, _BigDoorSound); }
  void Play_SmallDoorSound(AudioSource* a) { Play(a, _SmallDoorSound); }
  void Play_CashCounterSound(AudioSource* a) { Play(a, _CashCounterSound); }
  void Play_UnlockLevelAreaSound(AudioSource* a) { Play(a, _UnlockLevelAreaSound); }
  void Play_TaskCompeleteSound(AudioSource* a) { Play(a, _TaskCompeleteSound); }
  void Play_StarCollectSound(AudioSource* a) { Play(a, _StarCollectSound); }

  Character_Sound_ScriptableObject* CharacterSounds = nullptr;
  Customer_SoundsData_ScriptableObject* Customer_SoundsData = nullptr;
  AudioClip* _Animal_UI_CounterCollectSound = nullptr;
  AudioClip* _Animal_CollectSound = nullptr;
  AudioClip* _UnlockSound = nullptr;
  AudioClip* _UpgradeSound = nullptr;
  AudioClip* _ButtonSound = nullptr;
  AudioClip* _BigDoorSound = nullptr;
  AudioClip* _SmallDoorSound = nullptr;
  AudioClip* _CashCounterSound = nullptr;
  AudioClip* _UnlockLevelAreaSound = nullptr;
  AudioClip* _TaskCompeleteSound = nullptr;
  AudioClip* _StarCollectSound = nullptr;

 private:
  static void Play(AudioSource* audioSource, AudioClip* audioClip);
};
