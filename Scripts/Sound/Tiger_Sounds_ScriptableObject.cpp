// Registration of the tiger sound catalogue.
#include "Sound/Tiger_Sounds_ScriptableObject.h"

#include "Engine/Audio/AudioClip.h"
#include "Engine/Reflect/Registry.h"

// Adds two clip lists, each played by random pick, to what the shared animal catalogue registers.
WK_REGISTER(Tiger_Sounds_ScriptableObject, Animal_Sounds_ScriptableObject) {
  t.Field("_HitSounds", &Tiger_Sounds_ScriptableObject::_HitSounds);
  t.Field("_AttackSounds", &Tiger_Sounds_ScriptableObject::_AttackSounds);
}
