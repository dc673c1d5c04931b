// The cash currency: balance under the saved key "Currency", shown by the cash HUD panel,
// pickups are the cash notes of the cash manager's pool.
#pragma once

#include "GamePlay/Currency/Currency_Data_ScriptableObject.h"

class Cash_Data_ScriptableObject : public Currency_Data_ScriptableObject {
 public:
  void AddCurrency(double amount) override;
  void RemoveCurrency(double amount) override;
  double GetCurrency() override;
  bool CanBuy(double amount) override;
  void UpdateUI(double amount) override;
  void AutoUpdateUI() override;
  Currency_Info* Object3DFetch() override;
};
