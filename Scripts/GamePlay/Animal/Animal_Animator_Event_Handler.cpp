// Registration of Animal_Animator_Event_Handler.
#include "GamePlay/Animal/Animal_Animator_Event_Handler.h"

#include "Engine/Reflect/Registry.h"
#include "GamePlay/Animal/Animal_Communicator.h"

// Registers the event receiver's link to its animal's Animal_Communicator, so that reflection can
// reach the field by name.
WK_REGISTER(Animal_Animator_Event_Handler, Component) {
  t.Field("_Animal_Communicator", &Animal_Animator_Event_Handler::_Animal_Communicator);
}
