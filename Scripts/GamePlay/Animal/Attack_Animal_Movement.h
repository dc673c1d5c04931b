// Roaming of the fighting species, plus the charge: the end point of an attack is fixed in the
// world when the telegraph starts, and the animal then runs there at full speed. A hit only
// stops it (no automatic resume).
#pragma once

#include <functional>

#include "GamePlay/Animal/Animal_Movement.h"

class Attack_Animal_Movement : public Animal_Movement {
 public:
  void Hit() override;
  // Charge to the attack target; `CompleteCallback` runs on arrival.
  void SetAttackTarget(std::function<void()> CompleteCallback);
  // Leaves the attack target where `_AttackTargetParent` is now.
  void LockTarget();

  GameObject* _AttackTargetParent = nullptr;
  Path_Info* _AttackTarget = nullptr;
};
