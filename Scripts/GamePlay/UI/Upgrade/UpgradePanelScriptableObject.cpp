// UpgradePanelScriptableObject registration.
#include "GamePlay/UI/Upgrade/UpgradePanelScriptableObject.h"

#include "Engine/Reflect/Registry.h"
#include "Engine/UI/Sprite.h"

// Registers the icon and name of a board upgrade, which its button reads each time it is enabled.
WK_REGISTER(UpgradePanelScriptableObject, UpgradeScriptableObject) {
  t.Field("upgrade_Icon_Sprite", &UpgradePanelScriptableObject::upgrade_Icon_Sprite);
  t.Field("Upgrade_Name", &UpgradePanelScriptableObject::Upgrade_Name);
}
