// Upgrade_Room_Manager.
#include "GamePlay/Upgrade_Room_Manager.h"

#include "Engine/Reflect/Registry.h"
#include "GamePlay/Generic_Trigger_Enter.h"
#include "GamePlay/UI/Upgrade/UpgradeHandler.h"
#include "Tags.h"

// Shows and hides an upgrade board as a tagged object enters and leaves a trigger area. The two
// handlers are attached while this component is enabled and switch the board's whole game object.
WK_REGISTER(Upgrade_Room_Manager, Component) {
  t.Field("_TriggerEnter", &Upgrade_Room_Manager::_TriggerEnter);
  t.Field("_UpgradeHandler", &Upgrade_Room_Manager::_UpgradeHandler);
}

void Upgrade_Room_Manager::OnEnable() {
  if (!_TriggerEnter) return;
  _TriggerEnter->Trigger_Enter_Event.Add(this, &Upgrade_Room_Manager::_OnTriggerEnter);
  _TriggerEnter->Trigger_Exit_Event.Add(this, &Upgrade_Room_Manager::_OnTriggerExit);
}

void Upgrade_Room_Manager::OnDisable() {
  // _TriggerEnter must still be the one used in OnEnable, or the handlers stay attached to the
  // former trigger. The board keeps its current visibility here.
  if (!_TriggerEnter) return;
  _TriggerEnter->Trigger_Enter_Event.Remove(this, &Upgrade_Room_Manager::_OnTriggerEnter);
  _TriggerEnter->Trigger_Exit_Event.Remove(this, &Upgrade_Room_Manager::_OnTriggerExit);
}

void Upgrade_Room_Manager::_OnTriggerEnter(GameObject* other) {
  // The tag check makes other objects crossing the area leave the board alone.
  if (other && _UpgradeHandler && other->CompareTag(Tags::Character_Detection))
    _UpgradeHandler->gameObject()->SetActive(true);
}

void Upgrade_Room_Manager::_OnTriggerExit(GameObject* other) {
  if (other && _UpgradeHandler && other->CompareTag(Tags::Character_Detection))
    _UpgradeHandler->gameObject()->SetActive(false);
}
