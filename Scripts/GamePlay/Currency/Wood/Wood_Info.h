// A wood pickup: credits through Currency.Wood.AddCash, redraws the wood HUD panel of
// `_PropData`, and goes back to the wood manager's pool through Currency.Wood.Release.
#pragma once

#include "GamePlay/Currency/Currency_Info.h"

class Prop_Data_ScriptableObject;

class Wood_Info : public Currency_Info {
 public:
  void ReleaseMe() override;
  void AddCash() override;
  void UpdateCurrency() override;

  Prop_Data_ScriptableObject* _PropData = nullptr;
};
