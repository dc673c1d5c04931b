// Cage_Customer_Handler.
#include "GamePlay/Environment Info/Cage/Cage_Customer_Handler.h"

#include <algorithm>

#include "Engine/Core/World.h"
#include "Engine/Reflect/Registry.h"
#include "GamePlay/Character/Customer/Customer_Communicator.h"
#include "GamePlay/Environment Info/Cage/Cage_Communicator.h"

// Picks a path to the cage at random and keeps the queue of customers waiting for a pet. Customers
// join through AddCustomer and drop out through RemoveCustomer, while Check_CustomerQueue serves
// them from the front.
WK_REGISTER(Cage_Customer_Handler, Component) {
  t.Field("_Path", &Cage_Customer_Handler::_Path);
  t.Field("_Cage_Communicator", &Cage_Customer_Handler::_Cage_Communicator);
}

void Cage_Customer_Handler::Awake() {
  // Sets room aside, not a limit: a seventeenth customer only makes the vector grow.
  _Customer_Queue.reserve(16);
}

const std::vector<Path_Info*>* Cage_Customer_Handler::GetPath() {
  if (_Path.empty()) return nullptr;
  // The pointer leads into _Path, so it is valid only while that vector is not resized.
  return &_Path[static_cast<size_t>(Random::Range(0, static_cast<int>(_Path.size())))].path_Infos;
}

void Cage_Customer_Handler::AddCustomer(Customer_Communicator* customer) {
  _Customer_Queue.push_back(customer);
}

void Cage_Customer_Handler::RemoveCustomer(Customer_Communicator* customer) {
  auto it = std::find(_Customer_Queue.begin(), _Customer_Queue.end(), customer);
  if (it != _Customer_Queue.end()) _Customer_Queue.erase(it);
}

void Cage_Customer_Handler::Check_CustomerQueue() {
  while (!_Customer_Queue.empty()) {
    Customer_Communicator* customer = _Customer_Queue.front();
    // Taken out before BuyAnimal, because an unlucky customer adds itself again during that call.
    // With A, B, C waiting and one pet, A is served, B goes to the back, and the loop stops with
    // C, B queued.
    _Customer_Queue.erase(_Customer_Queue.begin());
    if (!customer) continue;
    customer->Set_Target(_Cage_Communicator ? _Cage_Communicator->gameObject() : gameObject());
    customer->BuyAnimal(customer);
    // One that got nothing has queued itself again at the back: the cage is empty.
    if (!customer->IsHappyReturn()) break;
  }
}
