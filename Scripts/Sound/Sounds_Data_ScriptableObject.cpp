// Registration of the general sound catalogue, and of the shared settings asset's link to it.
#include "Sound/Sounds_Data_ScriptableObject.h"

#include "Engine/Audio/AudioClip.h"
#include "Engine/Audio/AudioSource.h"
#include "Engine/Core/Log.h"
#include "Engine/Reflect/Registry.h"

// Registers the two nested catalogues and the park's one-shot clips under their member names. The
// class's public play methods each hand one clip to the static Play, while the keeper's and
// customers' sounds are reached through the catalogue pointers.
WK_REGISTER(Sounds_Data_ScriptableObject, ScriptableObject) {
  using S = Sounds_Data_ScriptableObject;
  t.Field("CharacterSounds", &S::CharacterSounds);
  t.Field("Customer_SoundsData", &S::Customer_SoundsData);
  t.Field("_Animal_UI_CounterCollectSound", &S::_Animal_UI_CounterCollectSound);
  t.Field("_Animal_CollectSound", &S::_Animal_CollectSound);
  t.Field("_UnlockSound", &S::_UnlockSound);
  t.Field("_UpgradeSound", &S::_UpgradeSound);
  t.Field("_ButtonSound", &S::_ButtonSound);
  t.Field("_BigDoorSound", &S::_BigDoorSound);
  t.Field("_SmallDoorSound", &S::_SmallDoorSound);
  t.Field("_CashCounterSound", &S::_CashCounterSound);
  t.Field("_UnlockLevelAreaSound", &S::_UnlockLevelAreaSound);
  t.Field("_TaskCompeleteSound", &S::_TaskCompeleteSound);
  t.Field("_StarCollectSound", &S::_StarCollectSound);
}

// A missing source or an unassigned clip turns the call into nothing, so the play methods pass
// both on unchecked.
void Sounds_Data_ScriptableObject::Play(AudioSource* audioSource, AudioClip* audioClip) {
  if (audioSource && audioClip) audioSource->PlayOneShot(audioClip);
}
