// The four species' capture places: each takes its pets from its own species' pet pool.
#pragma once

#include "GamePlay/Environment Info/Cage/Animal_Capture_Place_Handler.h"

class Deer_Capture_Place_Handler : public Animal_Capture_Place_Handler {
 public:
  GameObject* Get_PetObject() override;
};

class Elephant_Capture_Place_Handler : public Animal_Capture_Place_Handler {
 public:
  GameObject* Get_PetObject() override;
};

class Rabbit_Capture_Place_Handler : public Animal_Capture_Place_Handler {
 public:
  GameObject* Get_PetObject() override;
};

class Tiger_Capture_Place_Handler : public Animal_Capture_Place_Handler {
 public:
  GameObject* Get_PetObject() override;
};
