// Registration of Attack_Animal_Data_ScriptableObject.
#include "GamePlay/Animal/Intelligence/Attack_Animal_Data_ScriptableObject.h"

#include "Engine/Reflect/Registry.h"

// Makes the four attack settings available by name to the registry. The attack intelligence reads
// them through its own accessors, which fall back to the same values as the defaults here.
WK_REGISTER(Attack_Animal_Data_ScriptableObject, Animal_Data_ScriptableObject) {
  t.Field("Attack_Duration", &Attack_Animal_Data_ScriptableObject::Attack_Duration);
  t.Field("Attack_Collider_Size", &Attack_Animal_Data_ScriptableObject::Attack_Collider_Size);
  t.Field("ReAttack_Duration", &Attack_Animal_Data_ScriptableObject::ReAttack_Duration);
  t.Field("Look_At_Target_Duration", &Attack_Animal_Data_ScriptableObject::Look_At_Target_Duration);
}
