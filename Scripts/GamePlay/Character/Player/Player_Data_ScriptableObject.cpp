// Player_Data_ScriptableObject.
#include "GamePlay/Character/Player/Player_Data_ScriptableObject.h"

#include "Engine/Reflect/Registry.h"

// Lists the keeper's tuning values in the reflection registry under their member names; the class
// holds data only, with defaults in its header.
WK_REGISTER(Player_Data_ScriptableObject, ScriptableObject) {
  t.Field("MinMaxSpeed", &Player_Data_ScriptableObject::MinMaxSpeed);
  t.Field("MinMaxRotationX", &Player_Data_ScriptableObject::MinMaxRotationX);
  t.Field("MinMaxRotationY", &Player_Data_ScriptableObject::MinMaxRotationY);
  t.Field("Damage", &Player_Data_ScriptableObject::Damage);
}
