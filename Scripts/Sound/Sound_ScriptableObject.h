// Base of the sound catalogues: settings assets holding authored clips, whose play operations
// take the caller's audio source. PlaySound is the one way a catalogue plays anything.
#pragma once

#include <vector>

#include "Engine/Reflect/Asset.h"

class AudioClip;
class AudioSource;

class Sound_ScriptableObject : public ScriptableObject {
 public:
  // Plays `audioClip` once on `audioSource`, on top of whatever the source plays; nothing when
  // either is missing.
  void PlaySound(AudioSource* audioSource, AudioClip* audioClip);

 protected:
  // One clip of `clips`, uniformly at random and drawn anew on every call; none when the array
  // is empty (then no random number is drawn).
  static AudioClip* PickOne(const std::vector<AudioClip*>& clips);
};
