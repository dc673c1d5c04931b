// A fibre pickup: credits through Currency.Fiber.AddCash, redraws the fibre HUD panel of
// `_PropData`, and goes back to the fibre manager's pool through Currency.Fiber.Release.
#pragma once

#include "GamePlay/Currency/Currency_Info.h"

class Prop_Data_ScriptableObject;

class Fiber_Info : public Currency_Info {
 public:
  void ReleaseMe() override;
  void AddCash() override;
  void UpdateCurrency() override;

  Prop_Data_ScriptableObject* _PropData = nullptr;
};
