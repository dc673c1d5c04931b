// Marks the keeper's detection trigger (tagged "Character_Detection") and leads from it to the
// keeper, for everything that reacts to the keeper by trigger contact.
#pragma once

#include "Engine/Core/Component.h"

class Character_Communicator;

class Character_Detection : public Component {
 public:
  Character_Communicator* character_Communicator = nullptr;
};
