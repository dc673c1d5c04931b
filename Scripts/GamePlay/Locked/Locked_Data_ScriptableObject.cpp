// Locked_Data_ScriptableObject: loading, paying and refunding a lock's prices.
#include "GamePlay/Locked/Locked_Data_ScriptableObject.h"

#include <algorithm>
#include <map>
#include <string>

#include "Engine/Reflect/Content.h"
#include "Engine/Reflect/Registry.h"
#include "Engine/Storage/SettingsStore.h"
#include "GamePlay/Currency/Currency_Data_ScriptableObject.h"

WK_REGISTER(Looked_Data_Inspector, void) {
  t.Field("Pub_CurrencyData", &Looked_Data_Inspector::Pub_CurrencyData);
  t.Field("Pub_Price", &Looked_Data_Inspector::Pub_Price).Min(0);
}

WK_REGISTER(Locked_Data_ScriptableObject, ScriptableObject) {
  t.Field("_Id", &Locked_Data_ScriptableObject::_Id);
  t.Field("Pub_XP_Reward", &Locked_Data_ScriptableObject::Pub_XP_Reward).Range(0, GameData::MaxPoints);
  t.Field("Pub_Data", &Locked_Data_ScriptableObject::Pub_Data);
}

namespace {
// Two locks with one id would share one saved record: paying one would pay the other.
[[maybe_unused]] const bool kLockIdsChecked = [] {
  AssetDatabase::RegisterContentCheck([](const AssetDatabase& db) {
    std::map<int, std::string> owner;
    db.ForEach<Locked_Data_ScriptableObject>([&](const Locked_Data_ScriptableObject& lock) {
      auto [it, fresh] = owner.emplace(lock._Id, lock.assetPath());
      if (!fresh)
        throw ContentError(lock.assetPath() + ": field '_Id': " + std::to_string(lock._Id) +
                           " is also the id of " + it->second + "; both would save under " +
                           GameData::LockedData.Key(lock._Id));
    });
  });
  return true;
}();
}  // namespace

void Locked_Data_ScriptableObject::Initialiation() {
  SettingsStore::Batch batch(SettingsStore::Current());
  bool opened = GameData::LockedData.Get_Opened(_Id);
  // The opened note stands in for a record that is there but cannot be read; one that is
  // readable decides, and a note it contradicts (or one without any record) is damaged.
  auto noteIsWrong = [&](const char* why) {
    GameData::ReportDamaged(GameData::LockedData.OpenedKey(_Id), why);
    GameData::LockedData.Clear_Opened(_Id);
    opened = false;
  };
  if (GameData::LockedData.HasKey_LockedData(_Id)) {
    Looked_Data = GameData::LockedData.Get_LockedData(_Id);
    if (opened && Looked_Data.Locked) noteIsWrong("the lock's record says it is still locked");
    bool changed = Rematch(opened);
    changed |= Reconcile(opened);
    if (changed) Save();
    // Records saved open before the opened note existed get it now.
    if (!Looked_Data.Locked && !opened) GameData::LockedData.Set_Opened(_Id);
    return;
  }
  // No record, or a damaged one: start from the authored prices, or paid off when the lock
  // is known to have been bought open.
  SettingsStore* store = SettingsStore::Current();
  if (opened && !(store && store->HasKey(GameData::LockedData.Key(_Id))))
    noteIsWrong("no record of the lock was ever saved");
  Looked_Data._Array.clear();
  Looked_Data.Locked = !opened;
  for (const Looked_Data_Inspector& entry : Pub_Data) {
    ::Looked_Data d;
    d._CurrencyId = entry.Pub_CurrencyData ? entry.Pub_CurrencyData->Id : 0;
    d._RemainingPrice = opened ? 0 : std::max(0.0, entry.Pub_Price);
    Looked_Data._Array.push_back(d);
  }
  Save();
}

bool Locked_Data_ScriptableObject::Reconcile(bool opened) {
  const std::string key = GameData::LockedData.Key(_Id);
  bool changed = false;
  auto damaged = [&](const std::string& why) {
    GameData::ReportDamaged(key, why);
    changed = true;
  };
  if (opened && !UnlockIt()) {
    // Marked open, as the note says, yet owing: the note confirms the opening, nothing is owed.
    damaged("the lock was bought open");
    for (::Looked_Data& d : Looked_Data._Array) d._RemainingPrice = 0;
    Looked_Data.Locked = false;
    return true;
  }
  for (size_t i = 0; i < Looked_Data._Array.size() && i < Pub_Data.size(); ++i) {
    double& remaining = Looked_Data._Array[i]._RemainingPrice;
    const double price = std::max(0.0, Pub_Data[i].Pub_Price);
    if (remaining > price) {
      damaged("more is owed than the price");
      remaining = price;
    }
  }
  if (!Looked_Data.Locked && !UnlockIt()) {
    damaged("marked open while a price is owed");
    Looked_Data.Locked = true;
  }
  // Paying off the last price marks a lock open in the same commit, so a locked record with
  // nothing owed for a lock that has a price was never written by a payment.
  bool priced = false;
  for (const Looked_Data_Inspector& entry : Pub_Data) priced |= entry.Pub_Price > 0;
  if (Looked_Data.Locked && !Looked_Data._Array.empty() && UnlockIt() && priced) {
    damaged("nothing is owed, yet it is locked");
    for (size_t i = 0; i < Looked_Data._Array.size() && i < Pub_Data.size(); ++i)
      Looked_Data._Array[i]._RemainingPrice = std::max(0.0, Pub_Data[i].Pub_Price);
  }
  return changed;
}

bool Locked_Data_ScriptableObject::OpenIfPaid() {
  // A lock without any price is misauthored and stays shut.
  if (!Looked_Data.Locked || Looked_Data._Array.empty() || !UnlockIt()) return false;
  Looked_Data.Locked = false;
  Save();
  return true;
}

bool Locked_Data_ScriptableObject::Rematch(bool opened) {
  std::vector<::Looked_Data>& saved = Looked_Data._Array;
  auto idOf = [](const Looked_Data_Inspector& e) { return e.Pub_CurrencyData ? e.Pub_CurrencyData->Id : 0; };
  bool aligned = saved.size() == Pub_Data.size();
  for (size_t i = 0; aligned && i < saved.size(); ++i) aligned = saved[i]._CurrencyId == idOf(Pub_Data[i]);
  if (aligned) return false;

  // Each saved entry is used once; an authored price without a saved entry starts in full,
  // unless the lock is known to have been bought open. A record that only says "open" proves
  // nothing: damaged, it would hand the lock over for free.
  std::vector<::Looked_Data> rebuilt;
  std::vector<bool> used(saved.size(), false);
  for (const Looked_Data_Inspector& entry : Pub_Data) {
    ::Looked_Data d;
    d._CurrencyId = idOf(entry);
    d._RemainingPrice = opened ? 0 : std::max(0.0, entry.Pub_Price);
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
  // What the wallet pays and what the lock records of it are saved together.
  SettingsStore::Batch batch(SettingsStore::Current());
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
  SettingsStore::Batch batch(SettingsStore::Current());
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

void Locked_Data_ScriptableObject::Save() const {
  GameData::LockedData.Set_LockedData(_Id, Looked_Data);
}
