// The net: grows out of the keeper's hand with an overshoot and a swish for a swing.
#pragma once

#include "GamePlay/Character/Melee_Weapon_Handler.h"

class Net_Weapon_Handler : public Melee_Weapon_Handler {
 public:
  void AttackCommand(int value) override;

  GameObject* _Net = nullptr;

 protected:
  GameObject* Weapon() const override { return _Net; }
};
