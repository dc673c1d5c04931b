// The line charge: the animal turns to the keeper, a line grows on the ground ahead of it,
// then it charges along the line at full speed and strikes at its end; it charges again while
// the keeper stays in its sensing zone.
#pragma once

#include "Engine/Core/Math.h"
#include "GamePlay/Animal/Intelligence/Attack_Animal_Intelligence.h"

class Line_Attack_Animal_Intelligence : public Attack_Animal_Intelligence {
 public:
  void _On_AttackTriggerEnter(GameObject* other) override;
  void _On_AttackTriggerExit(GameObject* other) override;
  void _On_SmallAttackTriggerEnter(GameObject* other) override;
  void AttackThis() override;
  void AttackComplete() override;
  void Attack_Animation_Complete() override;
  void Attack_LookAtTarget() override;
  virtual void After_Attack_Decision();

  Vec2 _ScaleAdjustment{1, 1};
  GameObject* _AttackCollider_DefaultPosition = nullptr;
  GameObject* _Attack_Highlighter_Parent = nullptr;
};
