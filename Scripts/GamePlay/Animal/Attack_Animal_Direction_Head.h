// The direction head of the fighting species: a hit only pauses the animal.
#pragma once

#include "GamePlay/Animal/Animal_Direction_Head.h"

class Attack_Animal_Direction_Head : public Animal_Direction_Head {
 public:
  void Hit_Reaction() override;
};
