// Registration of Animal_Counter_UI_ScriptableObject.
#include "GamePlay/UI/Animal_Counter_UI_ScriptableObject.h"

#include "Engine/Reflect/Registry.h"

// Registers the sound catalogue kind under Sound_ScriptableObject, without fields of its own.
WK_REGISTER(Animal_Counter_UI_ScriptableObject, Sound_ScriptableObject) {}
