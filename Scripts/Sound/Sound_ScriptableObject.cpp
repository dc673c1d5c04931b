// The catalogues' shared play operation and random pick.
#include "Sound/Sound_ScriptableObject.h"

#include "Engine/Audio/AudioSource.h"
#include "Engine/Core/World.h"
#include "Engine/Reflect/Registry.h"

// Catalogue methods pass a clip, single or drawn by PickOne, to PlaySound, which ignores the null
// an empty list gives.
WK_REGISTER(Sound_ScriptableObject, ScriptableObject) {}

void Sound_ScriptableObject::PlaySound(AudioSource* audioSource, AudioClip* audioClip) {
  if (!audioSource || !audioClip) return;
  audioSource->PlayOneShot(audioClip);
}

AudioClip* Sound_ScriptableObject::PickOne(const std::vector<AudioClip*>& clips) {
  if (clips.empty()) return nullptr;
  // Relies on an exclusive upper bound: three clips need an index of 0, 1 or 2.
  return clips[static_cast<size_t>(Random::Range(0, static_cast<int>(clips.size())))];
}
