// Line_Attack_Animal_Intelligence.
#include "GamePlay/Animal/Intelligence/Line_Attack_Animal_Intelligence.h"

#include "Engine/Audio/AudioSource.h"
#include "Engine/Physics/Collider.h"
#include "Engine/Reflect/Registry.h"
#include "Engine/Tween/Tween.h"
#include "GamePlay/Animal/Animal_Communicator.h"
#include "GamePlay/Animal/Animal_Direction_Head.h"
#include "GamePlay/Animal/Attack_Animal_Movement.h"
#include "GamePlay/Animal/DynamicTargetTracker.h"
#include "GamePlay/Animal/Intelligence/Attack_Animal_Data_ScriptableObject.h"
#include "GamePlay/Character/Character_HealthInfo.h"
#include "GamePlay/Generic_Trigger_Enter.h"
#include "GamePlay/Timer_Update.h"
#include "GameSetting_ScriptableObject.h"
#include "Static_Events.h"
#include "Tags.h"

// Runs the line attack as a chain of stages on one timer, each stage configuring the next:
// turning, telegraph, charge, pause, decision. The charge is the one stage that ends by arrival
// and not by time. _InAttackMode is held from AttackThis to After_Attack_Decision and keeps a
// second attack from taking over the timer. A stage that finds the animal dead has to release it,
// since the later ones will not run.
WK_REGISTER(Line_Attack_Animal_Intelligence, Attack_Animal_Intelligence) {
  t.Field("_ScaleAdjustment", &Line_Attack_Animal_Intelligence::_ScaleAdjustment);
  t.Field("_AttackCollider_DefaultPosition",
          &Line_Attack_Animal_Intelligence::_AttackCollider_DefaultPosition);
  t.Field("_Attack_Highlighter_Parent", &Line_Attack_Animal_Intelligence::_Attack_Highlighter_Parent);
}

void Line_Attack_Animal_Intelligence::_On_AttackTriggerEnter(GameObject* other) {
  if (other && other->CompareTag(Tags::Player))
    _Character_HealthInfo = other->GetComponent<Character_HealthInfo>();
}

void Line_Attack_Animal_Intelligence::_On_AttackTriggerExit(GameObject* other) {
  if (other && other->CompareTag(Tags::Player)) _Character_HealthInfo = nullptr;
}

void Line_Attack_Animal_Intelligence::_On_SmallAttackTriggerEnter(GameObject* other) {
  if (!other || !other->CompareTag(Tags::Player)) return;
  _SmallAttack = true;
  SenseKeeper(other);
}

// The guard also serves the repeat from After_Attack_Decision, which calls this without checking
// that the animal is alive.
void Line_Attack_Animal_Intelligence::AttackThis() {
  if (!IsAlive() || _InAttackMode) return;
  _InAttackMode = true;
  if (timer_Update) {
    timer_Update->Configure([this] { Attack_LookAtTarget(); });
    timer_Update->SetTimer(LookAtDuration());
  }
  if (_AnimalCommunicator->Pub_AnimalDirectionHead)
    _AnimalCommunicator->Pub_AnimalDirectionHead->Idle_Position();
  // No completion action is passed, because the timer ends the turning by calling
  // Attack_LookAtTarget.
  if (_TargetLocked && _DynamicTargetTracker)
    _DynamicTargetTracker->StartTracking(_TargetLocked->transform(), nullptr);
}

void Line_Attack_Animal_Intelligence::Attack_LookAtTarget() {
  if (!IsAlive()) {  // fell while turning: no telegraph for a body
    _InAttackMode = false;
    return;
  }
  // Finishes the turn first, so the line and the end point below are laid out from the final
  // heading.
  if (_DynamicTargetTracker) _DynamicTargetTracker->OnTrackingComplete();
  const float size = AttackSize();
  // Only z carries the reach: with the default adjustment and size 3.5 this is (1, 1, 3.5).
  const Vec3 full(_ScaleAdjustment.x, _ScaleAdjustment.y, size);
  if (_AttackIndicatorParent) {
    Transform* line = _AttackIndicatorParent->transform();
    Tween::Pause(line);
    // Starts at full width and no length, so the line grows forward only and reaches its end
    // together with the timer.
    line->SetLocalScale(Vec3(_ScaleAdjustment.x, _ScaleAdjustment.y, 0));
    Tween::DOScale(line, full, AttackDuration()).SetEase(Ease::Linear);
  }
  // The highlighter takes the full size at once and shows the whole reach while the line fills it.
  if (_Attack_Highlighter_Parent) _Attack_Highlighter_Parent->transform()->SetLocalScale(full);
  if (_CurrentAttackIndicatorParent) {
    Transform* holder = _CurrentAttackIndicatorParent->transform();
    Tween::Pause(holder);
    if (_AttackCollider_DefaultPosition)
      holder->SetParent(_AttackCollider_DefaultPosition->transform(), false);
    // The local pose is reset while the holder still hangs on the default position; after the move
    // below, zero would mean the clone parent's origin.
    holder->SetLocalPosition(Vec3(0));
    holder->SetLocalRotation(Quat(1, 0, 0, 0));
    holder->SetLocalScale(Vec3(1));
    // The telegraph stays on the ground where it was drawn while the animal charges.
    if (GameObject* clones = Static_Events::Game_Play_Events.Get_CloneParent())
      holder->SetParent(clones->transform(), true);
  }
  if (timer_Update) {
    timer_Update->Configure([this] { Attack_Animation_Complete(); });
    timer_Update->SetTimer(AttackDuration());
  }
  // The end point is fixed here, so a keeper who steps aside during the telegraph can dodge the
  // charge.
  if (_AttackAnimalMovement) _AttackAnimalMovement->LockTarget();
}

void Line_Attack_Animal_Intelligence::Attack_Animation_Complete() {
  Attack_Animal_Intelligence::Attack_Animation_Complete();
  // For a dead animal the base version starts no charge, so no arrival will lead to the decision
  // that normally releases the mode.
  if (!IsAlive()) _InAttackMode = false;
  if (_Attack_Highlighter_Parent) _Attack_Highlighter_Parent->transform()->SetLocalScale(Vec3(0));
}

void Line_Attack_Animal_Intelligence::AttackComplete() {
  if (timer_Update) timer_Update->StopTimer();
  if (_AnimalCommunicator && _AnimalCommunicator->Pub_AnimalDirectionHead)
    _AnimalCommunicator->Pub_AnimalDirectionHead->Attack_Position();
  if (_AttackCollider) _AttackCollider->SetEnabled(true);
  if (timer_Update) {
    timer_Update->Configure([this] { After_Attack_Decision(); });
    timer_Update->SetTimer(1.0f);
  }
  // Contact hurts only during the charge itself, from the end of the telegraph to the arrival.
  CanDamage = false;
}

// Runs twice between two charges: the first call sees the keeper still locked, sets _Count to 1
// and waits; the second resets it and attacks. With default settings the next charge starts 4 s
// after arrival: 1 s pause, 1 s wait, 1 s turning and 1 s telegraph.
void Line_Attack_Animal_Intelligence::After_Attack_Decision() {
  // Released first, because AttackThis returns at once while the mode is set.
  _InAttackMode = false;
  if (_Count == 1) {
    _Count = 0;
    AttackThis();
    return;
  }
  if (!IsAlive()) return;
  if (_TargetLocked && _TargetLocked->_Health > 0) {
    _Count = 1;
    if (timer_Update) {
      timer_Update->Configure([this] { After_Attack_Decision(); });
      timer_Update->SetTimer(ReAttackDuration());
    }
  } else {
    // With the keeper gone or beaten, the animal goes back to looking for its next target.
    _AnimalCommunicator->FindTarget(_AnimalCommunicator->Pub_RunningNature_Bool);
  }
}
