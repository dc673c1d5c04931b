// Registration of the cash sound catalogue.
#include "Sound/Cash_Currency_SoundData_ScriptableObject.h"

#include "Engine/Audio/AudioClip.h"
#include "Engine/Reflect/Registry.h"

// Registers two clip lists rather than single clips, since each play operation draws one entry at
// random.
WK_REGISTER(Cash_Currency_SoundData_ScriptableObject, Sound_ScriptableObject) {
  t.Field("_CashCollectSounds", &Cash_Currency_SoundData_ScriptableObject::_CashCollectSounds);
  t.Field("_SubmitSounds", &Cash_Currency_SoundData_ScriptableObject::_SubmitSounds);
}
