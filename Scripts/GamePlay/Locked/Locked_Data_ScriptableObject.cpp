// Locked_Data_ScriptableObject: loading, paying and refunding a lock's prices.
#include "GamePlay/Locked/Locked_Data_ScriptableObject.h"

#include <algorithm>

#include "Engine/Reflect/Registry.h"
#include "GamePlay/Currency/Currency_Data_ScriptableObject.h"

WK_REGISTER(Looked_Data_Inspector, void) {
  t.Field("Pub_CurrencyData", &Looked_Data_Inspector::Pub_CurrencyData);
  t.Field("Pub_Price", &Looked_Data_Inspector::Pub_Price).Min(0);
}

WK_REGISTER(Locked_Data_ScriptableObject, ScriptableObject) {
  t.Field("_Id", &Locked_Data_ScriptableObject::_Id);
  t.Field("Pub_XP_Reward", &Locked_Data_ScriptableObject::Pub_XP_Reward).Min(0);
  t.Field("Pub_Data", &Locked_Data_ScriptableObject::Pub_Data);
}

void Locked_Data_ScriptableObject::Initialiation() {
  if (GameData::LockedData.HasKey_LockedData(_Id)) {
    Looked_Data = GameData::LockedData.Get_LockedData(_Id);
    if (Rematch()) Save();
    return;
  }
  Looked_Data._Array.clear();
  Looked_Data.Locked = true;
  for (const Looked_Data_Inspector& entry : Pub_Data) {
    ::Looked_Data d;
    d._CurrencyId = entry.Pub_CurrencyData ? entry.Pub_CurrencyData->Id : 0;
    d._RemainingPrice = entry.Pub_Price;
    Looked_Data._Array.push_back(d);
  }
  Save();
}

bool Locked_Data_ScriptableObject::Rematch() {
  std::vector<::Looked_Data>& saved = Looked_Data._Array;
  auto idOf = [](const Looked_Data_Inspector& e) { return e.Pub_CurrencyData ? e.Pub_CurrencyData->Id : 0; };
  bool aligned = saved.size() == Pub_Data.size();
  for (size_t i = 0; aligned && i < saved.size(); ++i) aligned = saved[i]._CurrencyId == idOf(Pub_Data[i]);
  if (aligned) return false;

  // Each saved entry is used once; an authored price without a saved entry starts in full,
  // unless the lock was already saved open.
  std::vector<::Looked_Data> rebuilt;
  std::vector<bool> used(saved.size(), false);
  for (const Looked_Data_Inspector& entry : Pub_Data) {
    ::Looked_Data d;
    d._CurrencyId = idOf(entry);
    d._RemainingPrice = Looked_Data.Locked ? entry.Pub_Price : 0;
    for (size_t j = 0; j < saved.size(); ++j) {
      if (!used[j] && saved[j]._CurrencyId == d._CurrencyId) {
        used[j] = true;
        d._RemainingPrice = saved[j]._RemainingPrice;
        break;
      }
    }
    rebuilt.push_back(d);
  }
  saved = std::move(rebuilt);
  return true;
}

const std::vector<Currency_Data_ScriptableObject*>& Locked_Data_ScriptableObject::RemoveCurrency() {
  operation.clear();
  const size_t n = std::min(Pub_Data.size(), Looked_Data._Array.size());
  for (size_t i = 0; i < n; ++i) {
    Currency_Data_ScriptableObject* c = Pub_Data[i].Pub_CurrencyData;
    if (!c) continue;
    double& remaining = Looked_Data._Array[i]._RemainingPrice;
    if (c->GetCurrency() <= 0 || remaining <= 0) continue;
    const double balance = c->GetCurrency();
    if (std::find(operation.begin(), operation.end(), c) == operation.end()) operation.push_back(c);
    const double take = std::min(balance, remaining);
    c->RemoveCurrency(take);
    remaining = std::max(0.0, remaining - take);
  }
  if (operation.empty()) return operation;
  if (UnlockIt()) Looked_Data.Locked = false;
  Save();
  return operation;
}

void Locked_Data_ScriptableObject::AddCurrency(double amount) {
  for (::Looked_Data& d : Looked_Data._Array) d._RemainingPrice += amount;
  for (const Looked_Data_Inspector& entry : Pub_Data)
    if (entry.Pub_CurrencyData) entry.Pub_CurrencyData->AddCurrency(amount);
  Save();
}

bool Locked_Data_ScriptableObject::UnlockIt() const {
  for (const ::Looked_Data& d : Looked_Data._Array)
    if (d._RemainingPrice > 0) return false;
  return true;
}

double Locked_Data_ScriptableObject::RemainingPrice(int index) const {
  if (index < 0 || static_cast<size_t>(index) >= Looked_Data._Array.size()) return 0;
  return Looked_Data._Array[static_cast<size_t>(index)]._RemainingPrice;
}

void Locked_Data_ScriptableObject::Save() const { GameData::LockedData.Set_LockedData(_Id, Looked_Data); }
