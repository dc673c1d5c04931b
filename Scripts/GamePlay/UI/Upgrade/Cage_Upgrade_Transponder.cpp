// Cage_Upgrade_Transponder.
#include "GamePlay/UI/Upgrade/Cage_Upgrade_Transponder.h"

#include "Engine/Reflect/Registry.h"
#include "GamePlay/Environment Info/Cage/Cage_Communicator.h"
#include "GamePlay/Environment Info/Cage/Cage_Upgrade_Handler.h"
#include "GamePlay/UI/Upgrade/UpgradeScriptableObject.h"
#include "GamePlay/UI/Upgrade/Upgrade_Data_Container_ScriptableObject.h"

// Carries upgrade levels from the board to the cage by two routes. Start goes straight to the
// cage's upgrade handler to restore the look, while a purchase goes through the communicator,
// which also adds the place.
WK_REGISTER(Cage_Upgrade_Transponder, Upgrade_Transponder) {
  t.Field("_UpgradeDataContainer", &Cage_Upgrade_Transponder::_UpgradeDataContainer);
  t.Field("cage_Communicator", &Cage_Upgrade_Transponder::cage_Communicator);
}

void Cage_Upgrade_Transponder::Start() {
  if (!_UpgradeDataContainer || _UpgradeDataContainer->UpgradesData_List.empty() || !cage_Communicator)
    return;
  UpgradeScriptableObject* first = _UpgradeDataContainer->UpgradesData_List.front();
  if (!first || !cage_Communicator->Pub_Cage_Upgrade_Handler) return;
  // The leading :: is needed because inside this class Upgrade names the method. Only the list's
  // first upgrade is asked for the level, and nothing saved means level 0.
  const std::optional<::Upgrade> saved = first->GetUpgrade(_UpgradeDataContainer->Id);
  cage_Communicator->Pub_Cage_Upgrade_Handler->Upgrade(saved ? saved->index : 0);
}

void Cage_Upgrade_Transponder::Upgrade(int /*id*/, int /*startindex*/, int index) {
  if (cage_Communicator) cage_Communicator->Upgrade(index);
}
