// The bat: appears at full size in the keeper's hand for a swing; closing also plays the hit
// particles.
#pragma once

#include <vector>

#include "GamePlay/Character/Melee_Weapon_Handler.h"

class ParticleSystem;

class Bat_Weapon_Handler : public Melee_Weapon_Handler {
 public:
  void AttackCommand(int value) override;

  GameObject* _Bat = nullptr;
  std::vector<ParticleSystem*> _HitParticles;

 protected:
  GameObject* Weapon() const override { return _Bat; }
  void AfterClose() override;
};
