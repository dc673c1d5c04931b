// A stone pickup: credits through Currency.Stone.AddCash, redraws the stone HUD panel of
// `_PropData`, and goes back to the stone manager's pool through Currency.Stone.Release.
#pragma once

#include "GamePlay/Currency/Currency_Info.h"

class Prop_Data_ScriptableObject;

class Stone_Info : public Currency_Info {
 public:
  void ReleaseMe() override;
  void AddCash() override;
  void UpdateCurrency() override;

  Prop_Data_ScriptableObject* _PropData = nullptr;
};
