// The customers' sounds: buying a pet, and leaving without one.
#pragma once

#include "Sound/Sound_ScriptableObject.h"

class Customer_SoundsData_ScriptableObject : public Sound_ScriptableObject {
 public:
  void Play_BuySound(AudioSource* audioSource) { PlaySound(audioSource, BuySound); }
  void Play_DissapointedSound(AudioSource* audioSource) { PlaySound(audioSource, DissapointedSound); }

  AudioClip* BuySound = nullptr;
  AudioClip* DissapointedSound = nullptr;
};
