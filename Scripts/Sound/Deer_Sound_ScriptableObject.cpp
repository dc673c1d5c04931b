// Registration of the deer sound catalogue.
#include "Sound/Deer_Sound_ScriptableObject.h"

#include "Engine/Audio/AudioClip.h"
#include "Engine/Reflect/Registry.h"

WK_REGISTER(Deer_Sound_ScriptableObject, Animal_Sounds_ScriptableObject) {
  t.Field("_DeerHitSounds", &Deer_Sound_ScriptableObject::_DeerHitSounds);
}
