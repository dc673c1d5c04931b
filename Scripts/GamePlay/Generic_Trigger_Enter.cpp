// Generic_Trigger_Enter: forwards contacts of its trigger to the listening components.
#include "GamePlay/Generic_Trigger_Enter.h"

#include "Engine/Physics/Collider.h"
#include "Engine/Reflect/Registry.h"

// Passes on the other collider's game object, not the collider, and leaves filtering by tag to the
// listeners; a null collider or an event without handlers is skipped.
WK_REGISTER(Generic_Trigger_Enter, Component) {}

void Generic_Trigger_Enter::OnTriggerEnter(Collider* other) {
  if (other && Trigger_Enter_Event.HandlerCount() > 0) Trigger_Enter_Event(other->gameObject());
}

void Generic_Trigger_Enter::OnTriggerExit(Collider* other) {
  if (other && Trigger_Exit_Event.HandlerCount() > 0) Trigger_Exit_Event(other->gameObject());
}
