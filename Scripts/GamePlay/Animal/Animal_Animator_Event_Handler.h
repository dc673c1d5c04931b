// Receives the animation events of a wild animal's clips (they call operations by name on the
// animator's object).
#pragma once

#include "Engine/Core/Component.h"

class Animal_Communicator;

class Animal_Animator_Event_Handler : public Component {
 public:
  Animal_Communicator* _Animal_Communicator = nullptr;
};
