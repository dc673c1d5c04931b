// A prop kind's sounds: the strikes while it is cut, and its last piece breaking off.
#pragma once

#include <vector>

#include "Sound/Sound_ScriptableObject.h"

class Prop_Sound_Data_ScriptableObject : public Sound_ScriptableObject {
 public:
  void Play_CutSound(AudioSource* AS) { PlaySound(AS, PickOne(_CutSound)); }
  void Play_DestorySound(AudioSource* AS) { PlaySound(AS, _DestorySound); }

  std::vector<AudioClip*> _CutSound;
  AudioClip* _DestorySound = nullptr;
};
