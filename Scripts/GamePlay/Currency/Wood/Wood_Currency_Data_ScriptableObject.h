// The wood resource as a currency: balance under the saved key "Wood"; the HUD shows it on
// the resource panel of `_Prop_Data`, pickups come from the wood manager's pool.
#pragma once

#include "GamePlay/Currency/Currency_Data_ScriptableObject.h"

class Prop_Data_ScriptableObject;

class Wood_Currency_Data_ScriptableObject : public Currency_Data_ScriptableObject {
 public:
  void AddCurrency(double amount) override;
  void RemoveCurrency(double amount) override;
  double GetCurrency() override;
  bool CanBuy(double amount) override;
  // The resource panel redraws from the saved total; the amount is not passed on.
  void UpdateUI(double amount) override;
  void AutoUpdateUI() override;
  Currency_Info* Object3DFetch() override;

  Prop_Data_ScriptableObject* _Prop_Data = nullptr;
};
