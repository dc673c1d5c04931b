// The park's hub of installations: the return paths, the entrance, the cash counter and the
// cages. The entrance hands each arriving customer to Customer_At_DoorStep.
#pragma once

#include "Engine/Core/Component.h"

class Environment_Info;
class Environment_Enterance_Manager;
class Environment_Cash_Counter;
class Cages_Manager;
class Customer_Communicator;

class Environment_Communicator : public Component {
 public:
  // Sends the customer to an available cage, or home at once when there is none.
  virtual void Customer_At_DoorStep(Customer_Communicator* customer_Communicator);

  Environment_Info* Pub_EnvironmentInfo = nullptr;
  Environment_Enterance_Manager* Pub_Environment_EnteranceManager = nullptr;
  Environment_Cash_Counter* Pub_Environment_Cash_Counter = nullptr;
  Cages_Manager* Pub_Cages_Manager = nullptr;
};
