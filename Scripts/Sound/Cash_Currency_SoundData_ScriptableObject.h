// The cash currency's sounds: a note flying to the keeper, and a pickup landing in a lock.
#pragma once

#include <vector>

#include "Sound/Sound_ScriptableObject.h"

class Cash_Currency_SoundData_ScriptableObject : public Sound_ScriptableObject {
 public:
  void Play_CashCollectSounds(AudioSource* audioSource) { PlaySound(audioSource, PickOne(_CashCollectSounds)); }
  void Play_SubmitSounds(AudioSource* audioSource) { PlaySound(audioSource, PickOne(_SubmitSounds)); }

  std::vector<AudioClip*> _CashCollectSounds;
  std::vector<AudioClip*> _SubmitSounds;
};
