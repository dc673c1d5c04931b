// Registration of the shared settings asset. The catalogue and data references are registered
// by the files that define those asset kinds, so that this one builds without them.
#include "GameSetting_ScriptableObject.h"

#include "Engine/Reflect/Registry.h"

WK_REGISTER(GameSetting_ScriptableObject, ScriptableObject) {
  t.Field("Stop_Input", &GameSetting_ScriptableObject::Stop_Input);
}
