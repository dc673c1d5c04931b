// Scene side of one currency: owns the pool of its pickups and, while enabled, serves the
// currency's group of the event hub (GetCash, Release, AddCash, RemoveCash). The base serves
// nothing itself; each currency's manager picks its group in its enable and disable hooks.
#pragma once

#include "Engine/Core/Component.h"

class Currency_Data_ScriptableObject;
class Currency_Info;
class Pooling_Objects_Manager;
struct Currency_Kind_Events;

class Currency_Manager : public Component {
 public:
  // A pickup from the pool, told its currency and pool, active; none without a pool.
  virtual Currency_Info* GetCash();
  // Puts a pickup's object back into the pool.
  virtual void Release(GameObject* cash_Info);
  virtual void AddCurrency(double value);
  virtual void RemoveCurrency(double value);

  Currency_Data_ScriptableObject* _CurrencyData = nullptr;
  Pooling_Objects_Manager* _PoolingManager = nullptr;

 protected:
  // Adds (or removes) this manager's four handlers on `group`.
  void Serve(Currency_Kind_Events& group);
  void StopServing(Currency_Kind_Events& group);
};
