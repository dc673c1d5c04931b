// Attack_Animal_Movement.
#include "GamePlay/Animal/Attack_Animal_Movement.h"

#include "Engine/Navigation/NavMesh_Agent.h"
#include "Engine/Reflect/Registry.h"
#include "GamePlay/Animal/Animal_Communicator.h"
#include "GamePlay/Environment Info/Path_Info.h"
#include "Static_Events.h"

// Runs the charge of a fighting animal between two calls: LockTarget pins the end point in the
// world, and SetAttackTarget later sends the agent there. Both work on the same _AttackTarget, so
// locking has to come first.
WK_REGISTER(Attack_Animal_Movement, Animal_Movement) {
  t.Field("_AttackTargetParent", &Attack_Animal_Movement::_AttackTargetParent);
  t.Field("_AttackTarget", &Attack_Animal_Movement::_AttackTarget);
}

void Attack_Animal_Movement::Hit() {
  if (IsDead()) return;
  UpdateSpeed();
  if (_NavMeshAgent) _NavMeshAgent->Stop();
}

void Attack_Animal_Movement::SetAttackTarget(std::function<void()> CompleteCallback) {
  // Stored before the run starts, so the action is in place however soon the animal arrives.
  _CompleteCallback = std::move(CompleteCallback);
  if (!_AttackTarget) return;
  _Target = _AttackTarget;
  _LastTarget = _AttackTarget;
  if (AgentActive()) _NavMeshAgent->SetDestination(_AttackTarget->transform()->position());
  _AttackTarget->Adjust_Occupation(true);
  Run(true);
  if (_NavMeshAgent) {
    // Written after Run, so these values stand whatever Run does to the agent.
    _NavMeshAgent->speed = 100;
    _NavMeshAgent->acceleration = 25;
  }
}

void Attack_Animal_Movement::LockTarget() {
  if (!_AttackTarget) return;
  Transform* t = _AttackTarget->transform();
  if (GameObject* clones = Static_Events::Game_Play_Events.Get_CloneParent())
    t->SetParent(clones->transform(), true);
  // Placed after the change of parent, so the point no longer follows the animal.
  if (_AttackTargetParent) t->SetPosition(_AttackTargetParent->transform()->position());
}
