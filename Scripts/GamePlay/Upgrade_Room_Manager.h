// The area around an upgrade board: the board is shown while the keeper stands in it.
#pragma once

#include "Engine/Core/Component.h"

class Generic_Trigger_Enter;
class UpgradeHandler;

class Upgrade_Room_Manager : public Component {
 public:
  void OnEnable() override;
  void OnDisable() override;
  void _OnTriggerEnter(GameObject* other);
  void _OnTriggerExit(GameObject* other);

  Generic_Trigger_Enter* _TriggerEnter = nullptr;
  UpgradeHandler* _UpgradeHandler = nullptr;
};
