// Circle_Attack_Animal_Intelligence.
#include "GamePlay/Animal/Intelligence/Circle_Attack_Animal_Intelligence.h"

#include "Engine/Audio/AudioSource.h"
#include "Engine/Physics/Collider.h"
#include "Engine/Reflect/Registry.h"
#include "Engine/Tween/Tween.h"
#include "GamePlay/Animal/Animal_AnimatorController.h"
#include "GamePlay/Animal/Animal_Communicator.h"
#include "GamePlay/Animal/Animal_Direction_Head.h"
#include "GamePlay/Animal/Attack_Animal_Movement.h"
#include "GamePlay/Animal/DynamicTargetTracker.h"
#include "GamePlay/Animal/Intelligence/Attack_Animal_Data_ScriptableObject.h"
#include "GamePlay/Character/Character_HealthInfo.h"
#include "GamePlay/Generic_Trigger_Enter.h"
#include "GamePlay/Timer_Update.h"
#include "GameSetting_ScriptableObject.h"
#include "Tags.h"

// Fights in a two-beat cycle around the animal. AttackThis grows the disc while the timer runs,
// and AttackComplete strikes on the first beat and starts a new telegraph on the second. _Count
// tells the beats apart, and the attack zone's handlers keep track of whether the keeper is in
// reach.
WK_REGISTER(Circle_Attack_Animal_Intelligence, Attack_Animal_Intelligence) {}

void Circle_Attack_Animal_Intelligence::Awake() {
  // The telegraph's count-down ends in the strike unless the template chose another action.
  if (timer_Update && !timer_Update->_CompleteFunc)
    timer_Update->Configure([this] { Attack_Animation_Complete(); });
}

void Circle_Attack_Animal_Intelligence::_On_AttackTriggerEnter(GameObject* other) {
  if (other && other->CompareTag(Tags::Player))
    _Character_HealthInfo = other->GetComponent<Character_HealthInfo>();
}

void Circle_Attack_Animal_Intelligence::_On_AttackTriggerExit(GameObject* other) {
  if (other && other->CompareTag(Tags::Player)) _Character_HealthInfo = nullptr;
}

void Circle_Attack_Animal_Intelligence::AttackThis() {
  // Starts the timer without giving it an action, so it relies on the one configured earlier and
  // on the timer keeping it from run to run.
  if (timer_Update) timer_Update->SetTimer(AttackDuration());
  if (_AttackCollider) {
    Transform* disc = _AttackCollider->transform();
    // AttackComplete may have just queued the shrink on this same disc, and the two tweens would
    // pull against each other.
    Tween::Pause(disc);
    disc->SetLocalScale(Vec3(0));
    const float size = AttackSize();
    // Growth is linear over the same time as the count-down, so the disc's size shows the time
    // left: with size 3.5 it is 1.75 wide at half time and full as the timer ends.
    Tween::DOScale(disc, Vec3(size, 0.01f, size), AttackDuration()).SetEase(Ease::Linear);
  }
  if (_AnimalCommunicator && _AnimalCommunicator->Pub_AnimalDirectionHead)
    _AnimalCommunicator->Pub_AnimalDirectionHead->Idle_Position();
  // Aims at where the keeper stands now and does not follow it afterwards; the Y constraint keeps
  // the animal upright.
  if (_Character_HealthInfo) {
    Tween::Pause(transform());
    Tween::DOLookAt(transform(), _Character_HealthInfo->transform()->position(), 0.1f, AxisConstraint::Y);
  }
}

void Circle_Attack_Animal_Intelligence::AttackComplete() {
  Attack_Animal_Intelligence::AttackComplete();
  // Traced: the first completion finds 0, strikes and sets 1 if the keeper is still in reach and
  // alive; after ReAttackDuration the timer's action runs again, and the next completion finds 1,
  // resets it and telegraphs afresh.
  if (_Count == 1) {
    _Count = 0;
    AttackThis();
    return;
  }
  if (_AnimalCommunicator && _AnimalCommunicator->Pub_AnimalAnimatorController)
    _AnimalCommunicator->Pub_AnimalAnimatorController->Attack();
  if (_Character_HealthInfo && _Character_HealthInfo->_Health > 0) {
    _Count = 1;
    if (timer_Update) timer_Update->SetTimer(ReAttackDuration());
  }
}
