// The park entrance: every customer walking into its area is handed to the park, which sends
// it on to a cage.
#pragma once

#include "Engine/Core/Component.h"

class Environment_Communicator;
class Generic_Trigger_Enter;

class Environment_Enterance_Manager : public Component {
 public:
  void OnEnable() override;
  void OnDisable() override;
  virtual void _OnTriggerEnter(GameObject* other);

  Environment_Communicator* _EnvironmentCommunicator = nullptr;
  Generic_Trigger_Enter* _Trigger = nullptr;
};
