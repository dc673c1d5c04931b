// Upgrade_Panel_Button_Info.
#include "GamePlay/UI/Upgrade/Upgrade_Panel_Button_Info.h"

#include <exception>
#include <string>

#include "Engine/Core/Log.h"
#include "Engine/Reflect/Registry.h"
#include "Engine/Render/SpriteRenderer.h"
#include "Engine/Render/TextMesh.h"
#include "GamePlay/UI/Upgrade/UpgradePanelScriptableObject.h"
#include "Static_Events.h"

// Extends the common upgrade button with the panel upgrade's look and with the follow-up of a
// purchase. Enabling runs the base setup and then fills in icon and name; a successful base
// purchase leads to the reward and then the analytics event.
WK_REGISTER(Upgrade_Panel_Button_Info, UpgradeButtonInfo) {
  t.Field("Upgrade_Name_Text", &Upgrade_Panel_Button_Info::Upgrade_Name_Text);
}

void Upgrade_Panel_Button_Info::OnEnable() {
  UpgradeButtonInfo::OnEnable();
  // A plain or missing upgrade fails the cast and leaves the icon and name unchanged.
  if (auto* panel = dynamic_cast<UpgradePanelScriptableObject*>(upgradeObject)) {
    if (Button_Icon && panel->upgrade_Icon_Sprite) Button_Icon->SetSprite(panel->upgrade_Icon_Sprite);
    if (Upgrade_Name_Text) Upgrade_Name_Text->SetText(panel->Upgrade_Name);
  }
  transform()->SetLocalRotation(Quat(1, 0, 0, 0));
}

void Upgrade_Panel_Button_Info::UpgradeUIUpdate() { UpgradeButtonInfo::UpgradeUIUpdate(); }

bool Upgrade_Panel_Button_Info::Buy() {
  if (!UpgradeButtonInfo::Buy()) return false;
  if (upgradeObject) upgradeObject->Reward();
  try {
    // The two numbers are joined as text, so _Id 1 and _Index 12 are sent as "112".
    Static_Events::Analytics.Upgrade(std::to_string(_Id) + std::to_string(_Index));
  } catch (const std::exception& e) {
    // The purchase stands whatever the analytics service does.
    Log::Error("%s", e.what());
  }
  return true;
}
