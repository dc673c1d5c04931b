// Currency_Manager: pickup pool and balance pass-through.
#include "GamePlay/Currency/Cash/Currency_Manager.h"

#include "Engine/Reflect/Registry.h"
#include "GamePlay/Currency/Currency_Data_ScriptableObject.h"
#include "GamePlay/Currency/Currency_Info.h"
#include "GamePlay/Pooling_Objects_Manager.h"
#include "Static_Events.h"

// Lends pickups out of a pool and forwards balance changes to a currency asset. A derived manager
// passes its hub group to Serve when enabled and the same group to StopServing when disabled; in
// between, hub calls land on the four handlers here.
WK_REGISTER(Currency_Manager, Component) {
  t.Field("_CurrencyData", &Currency_Manager::_CurrencyData);
  t.Field("_PoolingManager", &Currency_Manager::_PoolingManager);
}

Currency_Info* Currency_Manager::GetCash() {
  if (!_PoolingManager) return nullptr;
  GameObject* obj = _PoolingManager->GetObject();
  if (!obj) return nullptr;
  Currency_Info* info = obj->GetComponent<Currency_Info>();
  if (!info) {
    _PoolingManager->Release(obj);  // not a pickup template; keep it idle rather than lose it
    return nullptr;
  }
  // Done before activation, so whatever runs when the object wakes already finds its currency; the
  // flights later take their sounds from it.
  info->SetPool(_CurrencyData, _PoolingManager);
  obj->SetActive(true);
  return info;
}

void Currency_Manager::Release(GameObject* cash_Info) {
  if (_PoolingManager && cash_Info) _PoolingManager->Release(cash_Info);
}

// Without a currency asset the change is dropped silently.
void Currency_Manager::AddCurrency(double value) {
  if (_CurrencyData) _CurrencyData->AddCurrency(value);
}

void Currency_Manager::RemoveCurrency(double value) {
  if (_CurrencyData) _CurrencyData->RemoveCurrency(value);
}

// Registered through the base's operations, which are virtual, so Cash_Manager's own
// AddCurrency and RemoveCurrency are what the hub reaches.
void Currency_Manager::Serve(Currency_Kind_Events& group) {
  group.GetCash.Add(this, &Currency_Manager::GetCash);
  group.Release.Add(this, &Currency_Manager::Release);
  group.AddCash.Add(this, &Currency_Manager::AddCurrency);
  group.RemoveCash.Add(this, &Currency_Manager::RemoveCurrency);
}

// Mirrors Serve pair for pair. A handler added there needs its removal here, or the hub would go
// on calling a disabled manager.
void Currency_Manager::StopServing(Currency_Kind_Events& group) {
  group.GetCash.Remove(this, &Currency_Manager::GetCash);
  group.Release.Remove(this, &Currency_Manager::Release);
  group.AddCash.Remove(this, &Currency_Manager::AddCurrency);
  group.RemoveCash.Remove(this, &Currency_Manager::RemoveCurrency);
}
