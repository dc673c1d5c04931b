// An upgrade on a cage's board; the cage applies it through its transponder.
#pragma once

#include "GamePlay/UI/Upgrade/UpgradePanelScriptableObject.h"

class Cage_Upgrade_ScriptableObject : public UpgradePanelScriptableObject {
 public:
  void Reward() override {}
};
