// Sits on an animal's body collider so that weapons, darts and the gun's aiming zone find the
// animal (its communicator) from the collider they touched.
#pragma once

#include "Engine/Core/Component.h"

class Animal_Communicator;

class Animal_Detector : public Component {
 public:
  Animal_Communicator* _Animal_Communicator = nullptr;
};
