// The customer side of a cage: the paths from the entrance to it and the queue of customers
// who found it empty and wait for the keeper's next delivery.
#pragma once

#include <vector>

#include "Engine/Core/Component.h"
#include "GamePlay/Environment Info/Path_Info.h"

class Cage_Communicator;
class Customer_Communicator;

class Cage_Customer_Handler : public Component {
 public:
  void Awake() override;
  virtual void Start() override {}

  // The waypoints of a random one of the cage's paths; none without paths.
  const std::vector<Path_Info*>* GetPath();
  void AddCustomer(Customer_Communicator* customer);
  void RemoveCustomer(Customer_Communicator* customer);
  // Lets the waiting customers try again, front first, until one finds no pet.
  void Check_CustomerQueue();

  std::vector<DoublePath_Info> _Path;
  Cage_Communicator* _Cage_Communicator = nullptr;
  std::vector<Customer_Communicator*> _Customer_Queue;
};
