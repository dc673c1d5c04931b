// A cage's upgrade side: the look of each upgrade level, and the upgrade board shown while the
// keeper stands in the cage's upgrade area.
#pragma once

#include <vector>

#include "Engine/Core/Component.h"

class Cage_Communicator;
class Generic_Trigger_Enter;
class UpgradeHandler;

class Cage_Upgrade_Handler : public Component {
 public:
  void OnEnable() override;
  void OnDisable() override;
  // Shows the look of level `index` only (levels beyond the last show nothing).
  virtual void Upgrade(int index);

  std::vector<GameObject*> _Levels;
  Cage_Communicator* _CageCommunicator = nullptr;
  Generic_Trigger_Enter* _Trigger_Enter = nullptr;
  UpgradeHandler* _UpgradeHandler = nullptr;

 private:
  void Entered(GameObject* other);
  void Left(GameObject* other);
};
