// The button used on every upgrade board (tagged "Upgrade_Panel" so taps find it): adds the
// upgrade's icon and name, and after a purchase the upgrade's own reward and the analytics event.
#pragma once

#include "GamePlay/UI/Upgrade/UpgradeButtonInfo.h"

class Upgrade_Panel_Button_Info : public UpgradeButtonInfo {
 public:
  void Awake() override {}
  void OnEnable() override;
  bool Buy() override;
  void UpgradeUIUpdate() override;

  TextMesh* Upgrade_Name_Text = nullptr;
};
