// Registration of the identity asset.
#include "Integer_ScriptableObject.h"

#include "Engine/Reflect/Registry.h"

WK_REGISTER(Integer_ScriptableObject, ScriptableObject) { t.Field("Id", &Integer_ScriptableObject::Id); }
