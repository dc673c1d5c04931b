// Attack_Animal_Intelligence.
#include "GamePlay/Animal/Intelligence/Attack_Animal_Intelligence.h"

#include "Engine/Audio/AudioSource.h"
#include "Engine/Physics/Collider.h"
#include "Engine/Reflect/Registry.h"
#include "Engine/Tween/Tween.h"
#include "GamePlay/Animal/Animal_Communicator.h"
#include "GamePlay/Animal/Attack_Animal_Movement.h"
#include "GamePlay/Animal/DynamicTargetTracker.h"
#include "GamePlay/Animal/Intelligence/Attack_Animal_Data_ScriptableObject.h"
#include "GamePlay/Character/Character_Communicator.h"
#include "GamePlay/Character/Character_Detection.h"
#include "GamePlay/Character/Character_HealthInfo.h"
#include "GamePlay/Generic_Trigger_Enter.h"
#include "GamePlay/Timer_Update.h"
#include "GameSetting_ScriptableObject.h"
#include "Tags.h"

// Carries an attack from sensing the keeper to the blow. A sensing zone locks the keeper and calls
// AttackThis, whose timer leads to Attack_Animation_Complete; that opens CanDamage and starts the
// charge, and arrival calls AttackComplete. These steps are virtual, so a subclass changes a stage
// without changing the chain. _TargetLocked is the keeper being sensed, while
// _Character_HealthInfo is the keeper within striking reach.
WK_REGISTER(Attack_Animal_Intelligence, Animal_Intelligence) {
  t.Field("_SmallAttackTriggerEnter", &Attack_Animal_Intelligence::_SmallAttackTriggerEnter);
  t.Field("_AttackTriggerEnter", &Attack_Animal_Intelligence::_AttackTriggerEnter);
  t.Field("_GiveDamageTriggerEnter", &Attack_Animal_Intelligence::_GiveDamageTriggerEnter);
  t.Field("_AttackCollider", &Attack_Animal_Intelligence::_AttackCollider);
  t.Field("timer_Update", &Attack_Animal_Intelligence::timer_Update);
  t.Field("_AttackAnimal_Data", &Attack_Animal_Intelligence::_AttackAnimal_Data);
  t.Field("_AttackIndicatorParent", &Attack_Animal_Intelligence::_AttackIndicatorParent);
  t.Field("_CurrentAttackIndicatorParent", &Attack_Animal_Intelligence::_CurrentAttackIndicatorParent);
  t.Field("_AttackAnimalMovement", &Attack_Animal_Intelligence::_AttackAnimalMovement);
  t.Field("_DynamicTargetTracker", &Attack_Animal_Intelligence::_DynamicTargetTracker);
}

// Fills only the pointers that are still null, so authored links win and repeated calls from
// OnEnable and Start do no harm. A cast to the wrong kind gives null, and the code then works with
// its fallbacks.
void Attack_Animal_Intelligence::Resolve() {
  if (!_AnimalCommunicator) return;
  if (!_AttackAnimal_Data)
    _AttackAnimal_Data =
        dynamic_cast<Attack_Animal_Data_ScriptableObject*>(_AnimalCommunicator->Pub_AnimalData);
  if (!_AttackAnimalMovement)
    _AttackAnimalMovement = dynamic_cast<Attack_Animal_Movement*>(_AnimalCommunicator->Pub_AnimalMovement);
}

void Attack_Animal_Intelligence::Start() {
  Resolve();
}

// The four accessors let an attack run without a data asset: each falls back to the default that
// the asset class itself declares.
float Attack_Animal_Intelligence::AttackDuration() const {
  return _AttackAnimal_Data ? _AttackAnimal_Data->Attack_Duration : 1.0f;
}
float Attack_Animal_Intelligence::AttackSize() const {
  return _AttackAnimal_Data ? _AttackAnimal_Data->Attack_Collider_Size : 3.5f;
}
float Attack_Animal_Intelligence::ReAttackDuration() const {
  return _AttackAnimal_Data ? _AttackAnimal_Data->ReAttack_Duration : 1.0f;
}
float Attack_Animal_Intelligence::LookAtDuration() const {
  return _AttackAnimal_Data ? _AttackAnimal_Data->Look_At_Target_Duration : 1.0f;
}

void Attack_Animal_Intelligence::OnEnable() {
  Resolve();
  // A pooled animal comes back fresh: no attack left over from the life it ended in.
  _InAttackMode = false;
  // Cleared before the handlers are added below, so no contact can hurt the keeper on the strength
  // of an earlier attack.
  CanDamage = false;
  _SmallAttack = false;
  _Count = 0;
  _TargetLocked = nullptr;
  _Character_HealthInfo = nullptr;
  // A count-down left from the earlier life would otherwise start an attack nobody sensed.
  if (timer_Update) timer_Update->StopTimer();
  if (_CurrentAttackIndicatorParent) _CurrentAttackIndicatorParent->transform()->SetLocalScale(Vec3(0));
  Animal_Intelligence::OnEnable();
  if (_SmallAttackTriggerEnter)
    _SmallAttackTriggerEnter->Trigger_Enter_Event.Add(
        this, &Attack_Animal_Intelligence::_On_SmallAttackTriggerEnter);
  if (_AttackTriggerEnter) {
    _AttackTriggerEnter->Trigger_Enter_Event.Add(this, &Attack_Animal_Intelligence::_On_AttackTriggerEnter);
    _AttackTriggerEnter->Trigger_Exit_Event.Add(this, &Attack_Animal_Intelligence::_On_AttackTriggerExit);
  }
  if (_GiveDamageTriggerEnter)
    _GiveDamageTriggerEnter->Trigger_Enter_Event.Add(this,
                                                     &Attack_Animal_Intelligence::_On_GiveDamageTriggerEnter);
}

// Takes back the handlers that OnEnable added, one for one, so the pairs stay balanced each time
// the pool uses the animal again.
void Attack_Animal_Intelligence::OnDisable() {
  Animal_Intelligence::OnDisable();
  if (_SmallAttackTriggerEnter)
    _SmallAttackTriggerEnter->Trigger_Enter_Event.Remove(
        this, &Attack_Animal_Intelligence::_On_SmallAttackTriggerEnter);
  if (_AttackTriggerEnter) {
    _AttackTriggerEnter->Trigger_Enter_Event.Remove(this,
                                                    &Attack_Animal_Intelligence::_On_AttackTriggerEnter);
    _AttackTriggerEnter->Trigger_Exit_Event.Remove(this, &Attack_Animal_Intelligence::_On_AttackTriggerExit);
  }
  if (_GiveDamageTriggerEnter)
    _GiveDamageTriggerEnter->Trigger_Enter_Event.Remove(
        this, &Attack_Animal_Intelligence::_On_GiveDamageTriggerEnter);
  // Stops the disc's growing or shrinking, which would otherwise go on for an animal that is
  // switched off.
  if (_AttackCollider) Tween::Pause(_AttackCollider->transform());
}

// Needs a non-null object; both callers test for that first. An attack already under way is not
// restarted, so entering a second zone in the middle of a charge changes nothing.
void Attack_Animal_Intelligence::SenseKeeper(GameObject* other) {
  if (_InAttackMode || !IsAlive()) return;
  // Set before AttackThis, because the line attack's version reads the lock to know whom to turn
  // to.
  _TargetLocked = other->GetComponent<Character_HealthInfo>();
  if (_AnimalCommunicator->Pub_AnimalMovement) _AnimalCommunicator->Pub_AnimalMovement->Stop();
  AttackThis();
}

void Attack_Animal_Intelligence::_OnTriggerEnter(GameObject* other) {
  if (other && other->CompareTag(Tags::Player)) SenseKeeper(other);
}

// Leaving drops the lock but does not stop a running attack; the line attack looks at the lock
// only when it decides whether to go again.
void Attack_Animal_Intelligence::_OnTriggerExit(GameObject* other) {
  if (other && other->CompareTag(Tags::Player)) _TargetLocked = nullptr;
}

// Empty by default, so OnEnable can connect the same handlers for any subclass, which overrides
// just the zones it uses.
void Attack_Animal_Intelligence::_On_AttackTriggerEnter(GameObject* /*other*/) {}
void Attack_Animal_Intelligence::_On_AttackTriggerExit(GameObject* /*other*/) {}
void Attack_Animal_Intelligence::_On_SmallAttackTriggerEnter(GameObject* /*other*/) {}

void Attack_Animal_Intelligence::_On_GiveDamageTriggerEnter(GameObject* other) {
  // Contact counts only while the attack is live and the animal alive, and only with the keeper's
  // detection object, not with its Player-tagged one.
  if (!CanDamage || !IsAlive() || !other || !other->CompareTag(Tags::Character_Detection)) return;
  Character_Detection* detection = other->GetComponent<Character_Detection>();
  if (!detection || !detection->character_Communicator || !detection->character_Communicator->Pub_HealthInfo)
    return;
  // Without attack data a touch still costs 1.
  const int damage = _AttackAnimal_Data ? _AttackAnimal_Data->Damage : 1;
  detection->character_Communicator->Pub_HealthInfo->Damage(damage, _AnimalCommunicator->gameObject());
}

// The strike asks only whether the keeper is in reach, not for CanDamage. The subclasses fill
// _Character_HealthInfo on entry to the attack zone and clear it on exit, so null means the blow
// misses.
void Attack_Animal_Intelligence::Make_Damage() {
  if (!_Character_HealthInfo || !_AnimalCommunicator) return;
  const int damage = _AnimalCommunicator->Pub_AnimalData ? _AnimalCommunicator->Pub_AnimalData->Damage : 1;
  _Character_HealthInfo->Damage(damage, _AnimalCommunicator->gameObject());
}

// The base version only starts the count-down; what happens when it ends is the action configured
// on the timer.
void Attack_Animal_Intelligence::AttackThis() {
  if (timer_Update) timer_Update->SetTimer(AttackDuration());
}

void Attack_Animal_Intelligence::AttackComplete() {
  if (!_AttackCollider) return;
  _AttackCollider->SetEnabled(true);
  // The disc stays for 0.5 s and then shrinks in 0.1 s, so it is gone 0.6 s after the attack.
  // InBack makes it swell slightly before it vanishes.
  Tween::DOScale(_AttackCollider->transform(), 0.0f, 0.1f).SetEase(Ease::InBack).SetDelay(0.5f);
}

void Attack_Animal_Intelligence::Attack_Animation_Complete() {
  // An attack whose animal fell meanwhile ends here: a body does not charge.
  if (!IsAlive()) {
    CanDamage = false;
    if (_CurrentAttackIndicatorParent) _CurrentAttackIndicatorParent->transform()->SetLocalScale(Vec3(0));
    return;
  }
  if (_CurrentAttackIndicatorParent) {
    // The tween is paused first, or its next step would undo the zero scale set below.
    Tween::Pause(_CurrentAttackIndicatorParent->transform());
    _CurrentAttackIndicatorParent->transform()->SetLocalScale(Vec3(0));
  }
  // Opened before the run starts, so a touch hurts from the first moment of the charge.
  CanDamage = true;
  // The call is virtual, so arrival runs the subclass's AttackComplete.
  if (_AttackAnimalMovement) _AttackAnimalMovement->SetAttackTarget([this] { AttackComplete(); });
}
