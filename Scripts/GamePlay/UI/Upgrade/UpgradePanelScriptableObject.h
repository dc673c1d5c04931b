// An upgrade shown on a board: adds the button's icon and name.
#pragma once

#include <string>

#include "GamePlay/UI/Upgrade/UpgradeScriptableObject.h"

class Sprite;

class UpgradePanelScriptableObject : public UpgradeScriptableObject {
 public:
  Sprite* upgrade_Icon_Sprite = nullptr;
  std::string Upgrade_Name;
};
