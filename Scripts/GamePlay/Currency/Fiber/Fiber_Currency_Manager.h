// The fibre manager: serves Currency.Fiber while enabled; its balance changes reach the HUD only
// through the resource panel, never from here.
#pragma once

#include "GamePlay/Currency/Cash/Currency_Manager.h"

class Fiber_Currency_Manager : public Currency_Manager {
 public:
  void OnEnable() override;
  void OnDisable() override;
};
