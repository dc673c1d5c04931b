// Customer_Manager.
#include "GamePlay/Character/Customer/Customer_Manager.h"

#include <algorithm>

#include "Engine/Core/World.h"
#include "Engine/Reflect/Registry.h"
#include "GamePlay/Character/Customer/Customer_Communicator.h"
#include "GamePlay/Pooling_Objects_Manager.h"
#include "Static_Events.h"

// Brings visitors on a random countdown and returns them to their pools when they leave. Update
// runs the countdown and counts a customer only after BringCustomer has delivered one;
// RemoveCustomer lowers _Count again, which makes room under _Max. The hub's Customer events reach
// this manager only between OnEnable and OnDisable.
WK_REGISTER(Customer_Manager, Component) {
  t.Field("_Customer_Pooling_Objects", &Customer_Manager::_Customer_Pooling_Objects);
  t.Field("_Path_Info", &Customer_Manager::_Path_Info);
  t.Field("_Max", &Customer_Manager::_Max);
  t.Field("_AllowCustomer", &Customer_Manager::_AllowCustomer);
  t.Operation("ActivateCustomer", &Customer_Manager::ActivateCustomer);
}

// Reserves _Max + 1 children, 13 with the default of 12. A negative _Max is raised to 0 before the
// cast to size_t, which would otherwise turn it into a huge number.
void Customer_Manager::OnEnable() {
  // A customer waits under the first point of its route until it sets off: room for every
  // customer of the park there now, not when the queue there first grows.
  for (const DoublePath_Info& path : _Path_Info)
    if (!path.path_Infos.empty() && path.path_Infos.front())
      path.path_Infos.front()->transform()->ReserveChildren(static_cast<size_t>(std::max(_Max, 0)) + 1);
  Static_Events::Customer.BringCustomer.Add(this, &Customer_Manager::BringCustomer);
  Static_Events::Customer.RemoveCustomer.Add(this, &Customer_Manager::RemoveCustomer);
  Static_Events::Customer.ActivateCustomer.Add(this, &Customer_Manager::ActivateCustomer);
}

void Customer_Manager::OnDisable() {
  Static_Events::Customer.BringCustomer.Remove(this, &Customer_Manager::BringCustomer);
  Static_Events::Customer.RemoveCustomer.Remove(this, &Customer_Manager::RemoveCustomer);
  Static_Events::Customer.ActivateCustomer.Remove(this, &Customer_Manager::ActivateCustomer);
}

// While customers are not allowed, or at the limit, the countdown stands still. Since _timer
// starts at 0, the first customer is tried on the first permitted frame in which time has passed.
void Customer_Manager::Update() {
  if (!_AllowCustomer || _Count >= _Max) return;
  _timer -= Time::deltaTime();
  if (_timer >= 0) return;
  // Drawn before the attempt, so a failed one is also repeated only after the new wait and not on
  // every frame.
  _timer = Random::Range(0.1f, 3.5f);
  // Counted only when one came, so a park without pools never fills up with nobody.
  if (BringCustomer(nullptr)) ++_Count;
}

GameObject* Customer_Manager::BringCustomer(GameObject* target) {
  if (_Customer_Pooling_Objects.empty() || _Path_Info.empty()) return nullptr;
  // The pick relies on the integer Range leaving out its upper bound: three pools give index 0, 1
  // or 2. The check for empty lists above must stay ahead of it.
  Pooling_Objects_Manager* pool = _Customer_Pooling_Objects[static_cast<size_t>(
      Random::Range(0, static_cast<int>(_Customer_Pooling_Objects.size())))];
  GameObject* customer = pool ? pool->GetObject() : nullptr;
  if (!customer) return nullptr;
  auto* cc = customer->GetComponent<Customer_Communicator>();
  const DoublePath_Info& path =
      _Path_Info[static_cast<size_t>(Random::Range(0, static_cast<int>(_Path_Info.size())))];
  if (cc) cc->InitializeAgent(path.path_Infos, pool, target);
  return customer;
}

void Customer_Manager::RemoveCustomer(GameObject* customer, Pooling_Objects_Manager* pool) {
  --_Count;
  if (pool) pool->Release(customer);
}
