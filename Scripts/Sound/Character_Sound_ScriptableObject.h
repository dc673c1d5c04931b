// The keeper's sounds: footsteps, the gun, getting hurt, swings, the backpack, bat hits.
#pragma once

#include <vector>

#include "Sound/Sound_ScriptableObject.h"

// Forwards each play call to the inherited PlaySound with the caller's audio source, so the asset
// holds clips and no playback state. List members go through PickOne first, which gives null for
// an empty list; PlaySound ignores that null just as it ignores an unassigned single clip.
class Character_Sound_ScriptableObject : public Sound_ScriptableObject {
 public:
  void Play_Combat_FootSteps(AudioSource* audioSource) { PlaySound(audioSource, PickOne(Combat_FootSteps)); }
  void Play_ShootSound(AudioSource* audioSource) { PlaySound(audioSource, Shoot_Sound); }
  void Play_Hurt_Sound(AudioSource* audioSource) { PlaySound(audioSource, Hurt_Sound); }
  void Play_SwingSounds(AudioSource* audioSource) { PlaySound(audioSource, PickOne(SwingSounds)); }
  void Play_Backpack_Open_Sound(AudioSource* audioSource) { PlaySound(audioSource, Backpack_Open_Sound); }
  void Play_BatHit_Sounds(AudioSource* audioSource) { PlaySound(audioSource, PickOne(BatHit_Sounds)); }

  std::vector<AudioClip*> Combat_FootSteps;
  AudioClip* Shoot_Sound = nullptr;
  AudioClip* Hurt_Sound = nullptr;
  std::vector<AudioClip*> SwingSounds;
  AudioClip* Backpack_Open_Sound = nullptr;
  std::vector<AudioClip*> BatHit_Sounds;
};
