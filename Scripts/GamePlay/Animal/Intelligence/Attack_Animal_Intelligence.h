// Sensing and fighting of the species that attack: when the keeper comes into a sensing zone
// the animal stops, telegraphs and attacks; while the attack is live (CanDamage) its contact
// zone hurts the keeper, and the strike event of its attack clip hurts a keeper in reach.
// The circle and line subclasses give the two ways of attacking.
#pragma once

#include "Engine/Core/Math.h"
#include "GamePlay/Animal/Animal_Intelligence.h"

class Collider;
class Timer_Update;
class Attack_Animal_Data_ScriptableObject;
class Character_HealthInfo;
class Attack_Animal_Movement;
class DynamicTargetTracker;

class Attack_Animal_Intelligence : public Animal_Intelligence {
 public:
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void _OnTriggerEnter(GameObject* other) override;
  void _OnTriggerExit(GameObject* other) override;
  virtual void _On_AttackTriggerEnter(GameObject* other);
  virtual void _On_AttackTriggerExit(GameObject* other);
  virtual void _On_SmallAttackTriggerEnter(GameObject* other);
  virtual void _On_GiveDamageTriggerEnter(GameObject* other);
  virtual void AttackThis();
  virtual void AttackComplete();
  virtual void Attack_Animation_Complete();
  virtual void Attack_LookAtTarget() {}

  // The strike of the attack clip.
  void Make_Damage();
  bool IsAttackMode() const { return _InAttackMode; }

  Generic_Trigger_Enter* _SmallAttackTriggerEnter = nullptr;
  Generic_Trigger_Enter* _AttackTriggerEnter = nullptr;
  Generic_Trigger_Enter* _GiveDamageTriggerEnter = nullptr;
  Collider* _AttackCollider = nullptr;
  Timer_Update* timer_Update = nullptr;
  Attack_Animal_Data_ScriptableObject* _AttackAnimal_Data = nullptr;
  Character_HealthInfo* _Character_HealthInfo = nullptr;
  Character_HealthInfo* _TargetLocked = nullptr;
  GameObject* _AttackIndicatorParent = nullptr;
  GameObject* _CurrentAttackIndicatorParent = nullptr;
  int _Count = 0;
  Attack_Animal_Movement* _AttackAnimalMovement = nullptr;
  bool _InAttackMode = false;
  DynamicTargetTracker* _DynamicTargetTracker = nullptr;
  bool CanDamage = false;
  bool _SmallAttack = false;
  Vec3 _TargetLockedPosition{0, 0, 0};

 protected:
  // The sensing entry: lock on the keeper, stop and attack.
  void SenseKeeper(GameObject* other);
  void Resolve();
  float AttackDuration() const;
  float AttackSize() const;
  float ReAttackDuration() const;
  float LookAtDuration() const;
};
