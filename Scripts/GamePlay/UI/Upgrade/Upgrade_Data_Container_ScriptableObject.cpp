// Upgrade_Data_Container_ScriptableObject.
#include "GamePlay/UI/Upgrade/Upgrade_Data_Container_ScriptableObject.h"

#include "Engine/Reflect/Registry.h"
#include "GamePlay/UI/Upgrade/UpgradeScriptableObject.h"

// Prepares an owner's upgrades for use: Initialiation passes the container's Id to SetData of each
// non-null entry, which keeps a good saved level and otherwise starts at 0.
WK_REGISTER(Upgrade_Data_Container_ScriptableObject, ScriptableObject) {
  t.Field("Id", &Upgrade_Data_Container_ScriptableObject::Id);
  t.Field("UpgradesData_List", &Upgrade_Data_Container_ScriptableObject::UpgradesData_List);
}

void Upgrade_Data_Container_ScriptableObject::Initialiation() {
  for (UpgradeScriptableObject* u : UpgradesData_List)
    if (u) u->SetData(Id);
}
