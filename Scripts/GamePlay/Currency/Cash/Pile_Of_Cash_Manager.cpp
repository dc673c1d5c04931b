// Pile_Of_Cash_Manager: the pile pool behind the hub.
#include "GamePlay/Currency/Cash/Pile_Of_Cash_Manager.h"

#include "Engine/Reflect/Registry.h"
#include "GamePlay/Currency/Cash/Pile_Of_Cash.h"
#include "GamePlay/Pooling_Objects_Manager.h"
#include "Static_Events.h"

// Connects the hub's pile requests to an object pool. A request takes an object, checks that it
// carries a pile and activates it; a release puts the pile's object back.
WK_REGISTER(Pile_Of_Cash_Manager, Component) {
  t.Field("pooling_Objects_Manager", &Pile_Of_Cash_Manager::pooling_Objects_Manager);
}

void Pile_Of_Cash_Manager::OnEnable() {
  Static_Events::Currency.Cash.PileOfCash.Get_PileOfCash.Add(this, &Pile_Of_Cash_Manager::Get_PileOfCash);
  Static_Events::Currency.Cash.PileOfCash.Release.Add(this, &Pile_Of_Cash_Manager::Release);
}

void Pile_Of_Cash_Manager::OnDisable() {
  Static_Events::Currency.Cash.PileOfCash.Get_PileOfCash.Remove(this, &Pile_Of_Cash_Manager::Get_PileOfCash);
  Static_Events::Currency.Cash.PileOfCash.Release.Remove(this, &Pile_Of_Cash_Manager::Release);
}

// The pile is handed out without being emptied. Its owner calls Intialize before CreateCash,
// because notes are placed only once the slot queue has been filled there.
Pile_Of_Cash* Pile_Of_Cash_Manager::Get_PileOfCash() {
  if (!pooling_Objects_Manager) return nullptr;
  GameObject* obj = pooling_Objects_Manager->GetObject();
  if (!obj) return nullptr;
  Pile_Of_Cash* pile = obj->GetComponent<Pile_Of_Cash>();
  if (!pile) {
    // An object without the pile component goes straight back, so the pool does not lose it.
    pooling_Objects_Manager->Release(obj);
    return nullptr;
  }
  obj->SetActive(true);
  return pile;
}

void Pile_Of_Cash_Manager::Release(Pile_Of_Cash* pile) {
  if (pooling_Objects_Manager && pile) pooling_Objects_Manager->Release(pile->gameObject());
}
