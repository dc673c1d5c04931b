// The upgrades of one owner (the keeper, a cage), in board order. `Id` is the owner number in
// the save keys, so container and upgrade numbers must join into distinct texts.
#pragma once

#include <vector>

#include "Engine/Reflect/Asset.h"

class UpgradeScriptableObject;

class Upgrade_Data_Container_ScriptableObject : public ScriptableObject {
 public:
  // Makes sure every upgrade of the owner has a saved record.
  void Initialiation();

  int Id = 1;
  std::vector<UpgradeScriptableObject*> UpgradesData_List;
};
