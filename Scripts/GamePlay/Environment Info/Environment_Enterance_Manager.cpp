// Environment_Enterance_Manager.
#include "GamePlay/Environment Info/Environment_Enterance_Manager.h"

#include "Engine/Reflect/Registry.h"
#include "GamePlay/Character/Customer/Customer_Communicator.h"
#include "GamePlay/Environment Info/Environment_Communicator.h"
#include "GamePlay/Generic_Trigger_Enter.h"
#include "Tags.h"

// Listens to the entrance trigger and passes arriving customers on to Environment_Communicator,
// which picks their cage. The subscription lasts from OnEnable to OnDisable.
WK_REGISTER(Environment_Enterance_Manager, Component) {
  t.Field("_EnvironmentCommunicator", &Environment_Enterance_Manager::_EnvironmentCommunicator);
  t.Field("_Trigger", &Environment_Enterance_Manager::_Trigger);
}

void Environment_Enterance_Manager::OnEnable() {
  if (_Trigger) _Trigger->Trigger_Enter_Event.Add(this, &Environment_Enterance_Manager::_OnTriggerEnter);
}

void Environment_Enterance_Manager::OnDisable() {
  if (_Trigger) _Trigger->Trigger_Enter_Event.Remove(this, &Environment_Enterance_Manager::_OnTriggerEnter);
}

void Environment_Enterance_Manager::_OnTriggerEnter(GameObject* other) {
  // The tag is tested first, so other characters crossing the area are dropped before the
  // component lookup. A tagged object without a Customer_Communicator is ignored as well.
  if (!other || !other->CompareTag(Tags::Customer) || !_EnvironmentCommunicator) return;
  if (auto* cc = other->GetComponent<Customer_Communicator>())
    _EnvironmentCommunicator->Customer_At_DoorStep(cc);
}
