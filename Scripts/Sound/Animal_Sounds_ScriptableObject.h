// A wild species' sounds: the dart hit, capture (also a pet settling in its cage) and handing
// over. Each species has its own asset, reached through its animal data.
#pragma once

#include <vector>

#include "Sound/Sound_ScriptableObject.h"

class Animal_Sounds_ScriptableObject : public Sound_ScriptableObject {
 public:
  void Play_DartHitSound(AudioSource* audioSource) { PlaySound(audioSource, _DartHitSound); }
  void Play_CaptureSound(AudioSource* audioSource) { PlaySound(audioSource, PickOne(_CaptureSound)); }

  AudioClip* _DartHitSound = nullptr;
  std::vector<AudioClip*> _CaptureSound;
  AudioClip* _SubmitSound = nullptr;  // authored; nothing plays it
};
