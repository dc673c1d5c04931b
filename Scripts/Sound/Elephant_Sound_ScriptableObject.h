// The elephant's sounds: the shared animal ones and its hit cries.
#pragma once

#include <vector>

#include "Sound/Animal_Sounds_ScriptableObject.h"

class Elephant_Sound_ScriptableObject : public Animal_Sounds_ScriptableObject {
 public:
  void Play_HitSound(AudioSource* audioSource) { PlaySound(audioSource, PickOne(_DeerHitSounds)); }

  std::vector<AudioClip*> _DeerHitSounds;
};
