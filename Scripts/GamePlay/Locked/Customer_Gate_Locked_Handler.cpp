// Customer_Gate_Locked_Handler.
#include "GamePlay/Locked/Customer_Gate_Locked_Handler.h"

#include "Engine/Reflect/Registry.h"
#include "Static_Events.h"

// Overrides Reward to raise the hub's ActivateCustomer event, adding no state of its own.
WK_REGISTER(Customer_Gate_Locked_Handler, Locked_Handler) {}

void Customer_Gate_Locked_Handler::Reward() { Static_Events::Customer.ActivateCustomer(); }
