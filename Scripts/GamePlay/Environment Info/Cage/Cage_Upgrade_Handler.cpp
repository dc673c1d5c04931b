// Cage_Upgrade_Handler.
#include "GamePlay/Environment Info/Cage/Cage_Upgrade_Handler.h"

#include "Engine/Reflect/Registry.h"
#include "GamePlay/Environment Info/Cage/Cage_Communicator.h"
#include "GamePlay/Generic_Trigger_Enter.h"
#include "GamePlay/UI/Upgrade/UpgradeHandler.h"
#include "Tags.h"

// Opens the upgrade board while a character stands in the trigger area, and swaps the cage's look
// when a level is bought. The trigger events are hooked up in OnEnable and unhooked in OnDisable,
// so a disabled handler does not react. Upgrade is called separately, through Cage_Communicator,
// and does not touch the board.
WK_REGISTER(Cage_Upgrade_Handler, Component) {
  t.Field("_Levels", &Cage_Upgrade_Handler::_Levels);
  t.Field("_CageCommunicator", &Cage_Upgrade_Handler::_CageCommunicator);
  t.Field("_Trigger_Enter", &Cage_Upgrade_Handler::_Trigger_Enter);
  t.Field("_UpgradeHandler", &Cage_Upgrade_Handler::_UpgradeHandler);
}

void Cage_Upgrade_Handler::OnEnable() {
  if (!_Trigger_Enter) return;
  _Trigger_Enter->Trigger_Enter_Event.Add(this, &Cage_Upgrade_Handler::Entered);
  _Trigger_Enter->Trigger_Exit_Event.Add(this, &Cage_Upgrade_Handler::Left);
}

// Removes the same object and method pairs that OnEnable added, so enabling again does not
// subscribe twice.
void Cage_Upgrade_Handler::OnDisable() {
  if (!_Trigger_Enter) return;
  _Trigger_Enter->Trigger_Enter_Event.Remove(this, &Cage_Upgrade_Handler::Entered);
  _Trigger_Enter->Trigger_Exit_Event.Remove(this, &Cage_Upgrade_Handler::Left);
}

void Cage_Upgrade_Handler::Entered(GameObject* other) {
  if (other && _UpgradeHandler && other->CompareTag(Tags::Character_Detection))
    _UpgradeHandler->gameObject()->SetActive(true);
}

void Cage_Upgrade_Handler::Left(GameObject* other) {
  if (other && _UpgradeHandler && other->CompareTag(Tags::Character_Detection))
    _UpgradeHandler->gameObject()->SetActive(false);
}

void Cage_Upgrade_Handler::Upgrade(int index) {
  // All looks go off first, so the previous level need not be remembered. With three levels, index
  // 2 shows the last one, while -1 or 3 leaves the cage with none.
  for (GameObject* level : _Levels)
    if (level) level->SetActive(false);
  if (index >= 0 && index < static_cast<int>(_Levels.size()) && _Levels[static_cast<size_t>(index)])
    _Levels[static_cast<size_t>(index)]->SetActive(true);
}
