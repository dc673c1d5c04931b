// The rabbit's reaction to a hit: a surviving rabbit flinches and sits still for a second.
#pragma once

#include "GamePlay/Animal/Animal_HealthInfo.h"

class Rabbit_HealthInfo : public Animal_HealthInfo {
 public:
  bool Damage(int damage, GameObject* obj) override;
};
