// The strike event of a fighting animal's attack clip ("Attack") deals its damage to the
// keeper, when the keeper stands within reach.
#pragma once

#include "GamePlay/Animal/Animal_Animator_Event_Handler.h"

class Attack_Animal_Intelligence;

class Attack_Animal_Animator_Event_Handler : public Animal_Animator_Event_Handler {
 public:
  void Start() override;
  void Attack();

  Attack_Animal_Intelligence* _Attack_Animal_Intelligence = nullptr;
};
