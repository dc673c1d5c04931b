// A park worker who serves the cash counter in the keeper's place. Its object is tagged
// "SupportStaff"; the counter finds this component on the object that enters its service area.
#pragma once

#include "Engine/Core/Component.h"

class SupportStaff_AnimatorController;

class SupportStaff_Communicator : public Component {
 public:
  SupportStaff_AnimatorController* Pub_AnimatorController = nullptr;
};
