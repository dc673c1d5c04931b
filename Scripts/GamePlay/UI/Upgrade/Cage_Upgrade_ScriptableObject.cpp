// Cage_Upgrade_ScriptableObject registration.
#include "GamePlay/UI/Upgrade/Cage_Upgrade_ScriptableObject.h"

#include "Engine/Reflect/Registry.h"

// Registers the cage upgrade kind under UpgradePanelScriptableObject, without fields of its own.
WK_REGISTER(Cage_Upgrade_ScriptableObject, UpgradePanelScriptableObject) {}
