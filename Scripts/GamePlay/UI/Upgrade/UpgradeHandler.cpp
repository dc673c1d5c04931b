// UpgradeHandler: board creation and purchase forwarding.
#include "GamePlay/UI/Upgrade/UpgradeHandler.h"

#include "Engine/Core/Log.h"
#include "Engine/Reflect/Content.h"
#include "Engine/Render/SpriteRenderer.h"
#include "Engine/Render/Camera.h"
#include "GamePlay/UI/Upgrade/UpgradeScriptableObject.h"
#include "GameSetting_ScriptableObject.h"
#include "GamePlay/UI/Upgrade/Upgrade_Data_Container_ScriptableObject.h"
#include "GamePlay/UI/Upgrade/Upgrade_Panel_Button_Info.h"
#include "GamePlay/UI/Upgrade/Upgrade_Transponder.h"
#include "Static_Events.h"

// Builds one upgrade board and forwards its purchases. Awake and Set_Container both lead to
// BuildButtons, which does its work once: it prepares the container's saved records, then places a
// copy of the button prefab at each upgrade's anchor. A bought button comes back through Upgrade,
// which passes the new level to the transponder and then refreshes the active buttons.
WK_REGISTER(UpgradeHandler, Component) {
  t.Field("_Container", &UpgradeHandler::_Container);
  t.Field("_Arrow", &UpgradeHandler::_Arrow);
  t.Field("_Positions", &UpgradeHandler::_Positions);
  t.Field("_ButtonPrefab", &UpgradeHandler::_ButtonPrefab);
  t.Field("_GameSetting", &UpgradeHandler::_GameSetting);
  t.Field("_Upgrade_Transponder", &UpgradeHandler::_Upgrade_Transponder);
}

void UpgradeHandler::Awake() {
  if (_Container) BuildButtons();
}

void UpgradeHandler::Set_Container(Upgrade_Data_Container_ScriptableObject* upgrade_Data_Container_ScriptableObject) {
  _Container = upgrade_Data_Container_ScriptableObject;
  // A board that already woke up without a container builds now; one not yet created builds
  // when it is.
  if (gameObject()->activeInHierarchy() && !_Built && _Container) BuildButtons();
}

void UpgradeHandler::BuildButtons() {
  // _Built is set before the prefab check, so a board without a prefab still prepares its records
  // and does not try again. A container handed over after this point replaces _Container but
  // leaves the existing buttons as they are.
  if (_Built || !_Container) return;
  _Built = true;
  // The records must exist before the buttons that show their levels and prices do.
  _Container->Initialiation();
  if (!_ButtonPrefab) return;
  // Copies start inactive and are filled in before they first become active.
  _ButtonPrefab->gameObject()->SetActive(false);
  const auto& list = _Container->UpgradesData_List;
  // The list index also picks the anchor, so an empty entry leaves its place unused: in a list of
  // A, null, C, upgrade C goes to _Positions[2]. The first missing anchor ends the loop, and later
  // upgrades get no button.
  for (size_t i = 0; i < list.size(); ++i) {
    if (!list[i]) continue;
    if (i >= _Positions.size() || !_Positions[i]) {
      Log::Error("upgrade board '%s' has no anchor for upgrade %zu", gameObject()->name().c_str(), i);
      break;
    }
    Upgrade_Panel_Button_Info* b = Instantiate(_ButtonPrefab, _Positions[i]->transform());
    if (!b) continue;
    Transform* bt = b->transform();
    bt->SetLocalPosition(Vec3(0));
    bt->SetLocalRotation(Quat(1, 0, 0, 0));
    bt->SetLocalScale(Vec3(1));
    b->Initialization(_Container->Id, list[i]->Id, list[i], _Arrow, this);
    b->gameObject()->SetActive(true);
    _Buttons.push_back(b);
  }
}

void UpgradeHandler::Start() {
  // The rotation is copied once at start; without a camera the board keeps the rotation it has.
  Camera* cam = Static_Events::Camera_Events.Get_Camera();
  if (cam) transform()->SetRotation(cam->transform()->rotation());
}

void UpgradeHandler::Upgrade(int id, int startindex, int index) {
  // The owner reacts first, so the refresh below sees whatever that reaction changed.
  if (_Upgrade_Transponder) _Upgrade_Transponder->Upgrade(id, startindex, index);
  for (Upgrade_Panel_Button_Info* b : _Buttons)
    if (b && b->isActiveAndEnabled()) b->RefreshUI();
}
