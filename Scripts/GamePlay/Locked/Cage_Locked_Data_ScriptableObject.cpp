// Cage_Locked_Data_ScriptableObject.
#include "GamePlay/Locked/Cage_Locked_Data_ScriptableObject.h"

#include "Engine/Reflect/Registry.h"
#include "Static_Events.h"

// Raises the hub's ActivateCustomer event from SuccessInReward, the same event that
// Customer_Gate_Locked_Handler raises from Reward, so both kinds of lock start customers alike.
WK_REGISTER(Cage_Locked_Data_ScriptableObject, Locked_Data_ScriptableObject) {
  t.Field("SendEvent", &Cage_Locked_Data_ScriptableObject::SendEvent);
  t.Field("EventName", &Cage_Locked_Data_ScriptableObject::EventName);
}

void Cage_Locked_Data_ScriptableObject::SuccessInReward() { Static_Events::Customer.ActivateCustomer(); }
