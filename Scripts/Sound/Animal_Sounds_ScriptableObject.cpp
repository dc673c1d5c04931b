// Registration of the animal sound catalogue.
#include "Sound/Animal_Sounds_ScriptableObject.h"

#include "Engine/Audio/AudioClip.h"
#include "Engine/Reflect/Registry.h"

// Registers the clips under the names of their members; _CaptureSound is a list, the other two are
// single clips.
WK_REGISTER(Animal_Sounds_ScriptableObject, Sound_ScriptableObject) {
  t.Field("_DartHitSound", &Animal_Sounds_ScriptableObject::_DartHitSound);
  t.Field("_CaptureSound", &Animal_Sounds_ScriptableObject::_CaptureSound);
  t.Field("_SubmitSound", &Animal_Sounds_ScriptableObject::_SubmitSound);
}
