// Registration of the rabbit sound catalogue.
#include "Sound/Rabbit_Sounds_ScriptableObject.h"

#include "Engine/Reflect/Registry.h"

WK_REGISTER(Rabbit_Sounds_ScriptableObject, Animal_Sounds_ScriptableObject) {}
