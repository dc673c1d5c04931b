// Registration of the elephant sound catalogue.
#include "Sound/Elephant_Sound_ScriptableObject.h"

#include "Engine/Audio/AudioClip.h"
#include "Engine/Reflect/Registry.h"

WK_REGISTER(Elephant_Sound_ScriptableObject, Animal_Sounds_ScriptableObject) {
  t.Field("_DeerHitSounds", &Elephant_Sound_ScriptableObject::_DeerHitSounds);
}
