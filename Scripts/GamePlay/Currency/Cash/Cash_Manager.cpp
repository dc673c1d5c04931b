// Cash_Manager: the cash hub group and the balance announcements.
#include "GamePlay/Currency/Cash/Cash_Manager.h"

#include "Engine/Reflect/Registry.h"
#include "GamePlay/Currency/Currency_Data_ScriptableObject.h"
#include "Static_Events.h"

// Binds the inherited pool and balance handlers to the cash group while enabled, and follows both
// kinds of balance change with an announcement.
WK_REGISTER(Cash_Manager, Currency_Manager) {}

void Cash_Manager::OnEnable() {
  Serve(Static_Events::Currency.Cash);
}
void Cash_Manager::OnDisable() {
  StopServing(Static_Events::Currency.Cash);
}

void Cash_Manager::AddCurrency(double value) {
  if (!_CurrencyData) return;
  _CurrencyData->AddCurrency(value);
  Announce();
}

void Cash_Manager::RemoveCurrency(double value) {
  if (!_CurrencyData) return;
  _CurrencyData->RemoveCurrency(value);
  Announce();
}

// Reads the balance back because a removal stops at 0: taking 50 from 30 announces 0, not -20.
// Needs _CurrencyData, which both callers check first.
void Cash_Manager::Announce() {
  const double balance = _CurrencyData->GetCurrency();
  Static_Events::Currency.Cash.UI.UpdateUI(balance);
  Static_Events::Currency.Cash.CashUpdated(balance);
}
