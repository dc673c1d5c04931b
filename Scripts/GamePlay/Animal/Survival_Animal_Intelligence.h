// Sensing of the fleeing species: reacts to the keeper's detection collider and asks the
// movement itself for a run to a new waypoint.
#pragma once

#include "GamePlay/Animal/Animal_Intelligence.h"

class Survival_Animal_Intelligence : public Animal_Intelligence {
 public:
  void _OnTriggerEnter(GameObject* other) override;
};
