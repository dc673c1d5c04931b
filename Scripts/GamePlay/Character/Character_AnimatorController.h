// Switches the keeper's animator between the plain, attack and prop animation sets, feeds
// the walking blend and offers the swing, harvest and reset operations.
#pragma once

#include <string>

#include "GamePlay/Timer_Update.h"

class Animator;
class AnimatorController;
class Character_Communicator;

class Character_AnimatorController : public Timer_Update {
 public:
  enum class _Type { Atack = 0, Normal = 1, Prop = 2 };

  void OnEnable() override;
  void OnDisable() override;
  void Timer_Complete() override;

  void Move(float value);
  void Attack(int value);
  void Base();
  void ConvertToPropAnimation(int value);
  // The plain set in Normal mode, the attack set otherwise (also in Prop mode).
  void Change_AnimatorController();
  bool IsPropState() const { return Pub_Type == _Type::Prop; }
  void ChangeState(int value);
  void Set_AnimatorType(_Type type) { Pub_Type = type; }
  void SwitchAnimation() {}
  void Hit() {}
  Animator* Get_Animator() const { return _Animator; }

  _Type Pub_Type = _Type::Normal;
  AnimatorController* _BaseRuntimeAnimatorController = nullptr;
  AnimatorController* _AttackRuntimeAnimatorController = nullptr;
  AnimatorController* _PropRuntimeAnimatorController = nullptr;
  std::string State = "State";
  std::string Blend = "Blend";
  Character_Communicator* _CharacterCommunicator = nullptr;
  Animator* _Animator = nullptr;

 private:
  void SetController(AnimatorController* c);
};
