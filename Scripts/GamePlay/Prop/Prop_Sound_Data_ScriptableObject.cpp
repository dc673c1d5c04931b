// Registration of the prop sound catalogue.
#include "GamePlay/Prop/Prop_Sound_Data_ScriptableObject.h"

#include "Engine/Audio/AudioClip.h"
#include "Engine/Reflect/Registry.h"

// Registers the sound fields under fixed names with the reflection registry, so a prop kind's
// clips can be set as data.
WK_REGISTER(Prop_Sound_Data_ScriptableObject, Sound_ScriptableObject) {
  t.Field("_CutSound", &Prop_Sound_Data_ScriptableObject::_CutSound);
  t.Field("_DestorySound", &Prop_Sound_Data_ScriptableObject::_DestorySound);
}
