// Cash balance and its HUD refresh.
#include "GamePlay/Currency/Cash/Cash_Data_ScriptableObject.h"

#include "Engine/Reflect/Registry.h"
#include "GameData/GameData.h"
#include "Static_Events.h"

// Runs the cash balance directly on the GameData accessors and keeps no copy of its own. Changes
// go through the base's AddTo and RemoveFrom, which leave the HUD alone, so whoever changes the
// balance here must refresh the panel separately through UpdateUI or AutoUpdateUI.
WK_REGISTER(Cash_Data_ScriptableObject, Currency_Data_ScriptableObject) {}

void Cash_Data_ScriptableObject::AddCurrency(double amount) {
  AddTo(&GameData::Get_Currency, &GameData::Set_Currency, amount);
}
void Cash_Data_ScriptableObject::RemoveCurrency(double amount) {
  RemoveFrom(&GameData::Get_Currency, &GameData::Set_Currency, amount);
}
double Cash_Data_ScriptableObject::GetCurrency() {
  return GameData::Get_Currency();
}
bool Cash_Data_ScriptableObject::CanBuy(double /*amount*/) {
  return GameData::Get_Currency() > 0;
}
// Shows the number it is handed, which need not match the stored balance.
void Cash_Data_ScriptableObject::UpdateUI(double amount) {
  Static_Events::Currency.Cash.UI.UpdateUI(amount);
}
void Cash_Data_ScriptableObject::AutoUpdateUI() {
  Static_Events::Currency.Cash.UI.UpdateUI(GameData::Get_Currency());
}
Currency_Info* Cash_Data_ScriptableObject::Object3DFetch() {
  return Static_Events::Currency.Cash.GetCash();
}
