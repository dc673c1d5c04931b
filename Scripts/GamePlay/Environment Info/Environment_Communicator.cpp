// Environment_Communicator: choosing the cage of an arriving customer.
#include "GamePlay/Environment Info/Environment_Communicator.h"

#include "Engine/Reflect/Registry.h"
#include "GamePlay/Character/Customer/Customer_Communicator.h"
#include "GamePlay/Environment Info/Cage/Cage_Communicator.h"
#include "GamePlay/Environment Info/Cage/Cage_Customer_Handler.h"
#include "GamePlay/Environment Info/Cage/Cages_Manager.h"
#include "GamePlay/Environment Info/Environment_Cash_Counter.h"
#include "GamePlay/Environment Info/Environment_Enterance_Manager.h"
#include "GamePlay/Environment Info/Environment_Info.h"
#include "Logs.h"

// Decides where a customer at the entrance goes next. Customer_At_DoorStep asks Cages_Manager for
// a cage, then that cage's customer handler for a path, and redirects the customer along it. If
// any link in that chain is missing, the customer is sent back.
WK_REGISTER(Environment_Communicator, Component) {
  t.Field("Pub_EnvironmentInfo", &Environment_Communicator::Pub_EnvironmentInfo);
  t.Field("Pub_Environment_EnteranceManager", &Environment_Communicator::Pub_Environment_EnteranceManager);
  t.Field("Pub_Environment_Cash_Counter", &Environment_Communicator::Pub_Environment_Cash_Counter);
  t.Field("Pub_Cages_Manager", &Environment_Communicator::Pub_Cages_Manager);
}

void Environment_Communicator::Customer_At_DoorStep(Customer_Communicator* customer_Communicator) {
  if (!customer_Communicator) return;
  // The cage may be an empty one: when no open cage has pets, the manager still offers an open
  // one.
  Cage_Communicator* cage = Pub_Cages_Manager ? Pub_Cages_Manager->Get_AvailableCage() : nullptr;
  if (cage && cage->Pub_Cage_Customer_Handler) {
    const std::vector<Path_Info*>* path = cage->Pub_Cage_Customer_Handler->GetPath();
    // Only the one offered cage is tried; if it has no path, the customer turns back although
    // another cage might have one.
    if (path) {
      customer_Communicator->ReDirectPath(true, *path, cage->gameObject(), nullptr);
      return;
    }
  }
  customer_Communicator->ReturnToOrgin();
  Logs::Print("No Cage Available");
}
