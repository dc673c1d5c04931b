// The wood manager: serves Currency.Wood while enabled; its balance changes reach the HUD only
// through the resource panel, never from here.
#pragma once

#include "GamePlay/Currency/Cash/Currency_Manager.h"

class Wood_Currency_Manager : public Currency_Manager {
 public:
  void OnEnable() override;
  void OnDisable() override;
};
