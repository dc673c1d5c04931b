// Registration of the keeper's sound catalogue.
#include "Sound/Character_Sound_ScriptableObject.h"

#include "Engine/Audio/AudioClip.h"
#include "Engine/Reflect/Registry.h"

// Binds the clip members to field names equal to their own. Footsteps, swings and bat hits are
// lists from which one clip is drawn per play; the others hold one clip each.
WK_REGISTER(Character_Sound_ScriptableObject, Sound_ScriptableObject) {
  t.Field("Combat_FootSteps", &Character_Sound_ScriptableObject::Combat_FootSteps);
  t.Field("Shoot_Sound", &Character_Sound_ScriptableObject::Shoot_Sound);
  t.Field("Hurt_Sound", &Character_Sound_ScriptableObject::Hurt_Sound);
  t.Field("SwingSounds", &Character_Sound_ScriptableObject::SwingSounds);
  t.Field("Backpack_Open_Sound", &Character_Sound_ScriptableObject::Backpack_Open_Sound);
  t.Field("BatHit_Sounds", &Character_Sound_ScriptableObject::BatHit_Sounds);
}
