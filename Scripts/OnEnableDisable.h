// Fires an authored list of calls when enabled and another when disabled.
#pragma once

#include "Engine/Core/Component.h"
#include "Engine/Reflect/Registry.h"

class OnEnableDisable : public Component {
 public:
  void OnEnable() override { OnEnableAction.Invoke(); }
  void OnDisable() override { OnDisableAction.Invoke(); }

  ActionList OnEnableAction;
  ActionList OnDisableAction;
};
