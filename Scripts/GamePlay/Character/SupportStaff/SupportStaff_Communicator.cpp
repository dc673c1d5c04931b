// SupportStaff_Communicator.
#include "GamePlay/Character/SupportStaff/SupportStaff_Communicator.h"

#include "Engine/Reflect/Registry.h"
#include "GamePlay/Character/SupportStaff/SupportStaff_AnimatorController.h"

// Registers the link from a worker's object to its animation controller, through which
// SupportStaff_Movement plays walk and idle.
WK_REGISTER(SupportStaff_Communicator, Component) {
  t.Field("Pub_AnimatorController", &SupportStaff_Communicator::Pub_AnimatorController);
}
