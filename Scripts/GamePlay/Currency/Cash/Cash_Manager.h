// The cash manager: serves Currency.Cash, and after each change of the cash balance tells the
// cash HUD (Currency.Cash.UI.UpdateUI) and then the upgrade buttons (Currency.Cash.CashUpdated).
#pragma once

#include "GamePlay/Currency/Cash/Currency_Manager.h"

class Cash_Manager : public Currency_Manager {
 public:
  void OnEnable() override;
  void OnDisable() override;
  void AddCurrency(double value) override;
  void RemoveCurrency(double value) override;

 private:
  void Announce();
};
