// The fighting species' health: a beaten animal falls; hits it survives change nothing.
#pragma once

#include "GamePlay/Animal/Animal_HealthInfo.h"

class Attack_Health_Info : public Animal_HealthInfo {
 public:
  void Awake() override;
  bool Damage(int damage, GameObject* obj) override;
};
