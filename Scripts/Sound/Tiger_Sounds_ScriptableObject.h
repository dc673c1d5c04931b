// The tiger's sounds: the shared animal ones, hit cries and attack roars.
#pragma once

#include <vector>

#include "Sound/Animal_Sounds_ScriptableObject.h"

class Tiger_Sounds_ScriptableObject : public Animal_Sounds_ScriptableObject {
 public:
  void Play_HitSound(AudioSource* audioSource) { PlaySound(audioSource, PickOne(_HitSounds)); }
  void Play_AttackSound(AudioSource* audioSource) { PlaySound(audioSource, PickOne(_AttackSounds)); }

  std::vector<AudioClip*> _HitSounds;
  std::vector<AudioClip*> _AttackSounds;
};
