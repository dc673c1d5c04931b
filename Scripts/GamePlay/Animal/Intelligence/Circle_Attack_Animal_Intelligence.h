// The circle attack: a disc grows on the ground around the animal while it telegraphs, then it
// strikes around itself, and strikes again while the keeper stays within reach.
#pragma once

#include "GamePlay/Animal/Intelligence/Attack_Animal_Intelligence.h"

class Circle_Attack_Animal_Intelligence : public Attack_Animal_Intelligence {
 public:
  void Awake() override;
  void _On_AttackTriggerEnter(GameObject* other) override;
  void _On_AttackTriggerExit(GameObject* other) override;
  void AttackThis() override;
  void AttackComplete() override;
};
