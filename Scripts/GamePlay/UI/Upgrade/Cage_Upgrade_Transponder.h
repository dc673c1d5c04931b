// Applies a cage's bought upgrades: each purchase adds a place to the cage and shows the look of
// the new level; at the first frame the look of the saved level is shown.
#pragma once

#include "GamePlay/UI/Upgrade/Upgrade_Transponder.h"

class Cage_Communicator;
class Upgrade_Data_Container_ScriptableObject;

class Cage_Upgrade_Transponder : public Upgrade_Transponder {
 public:
  void Start() override;
  void Upgrade(int id, int startindex, int index) override;

  Upgrade_Data_Container_ScriptableObject* _UpgradeDataContainer = nullptr;
  Cage_Communicator* cage_Communicator = nullptr;
};
