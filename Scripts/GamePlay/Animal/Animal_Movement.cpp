// Animal_Movement.
#include "GamePlay/Animal/Animal_Movement.h"

#include "Engine/Core/World.h"
#include "Engine/Navigation/NavMesh_Agent.h"
#include "Engine/Reflect/Registry.h"
#include "GamePlay/Animal/Animal_AnimatorController.h"
#include "GamePlay/Animal/Animal_Communicator.h"
#include "GamePlay/Animal/Animal_Data_ScriptableObject.h"
#include "GamePlay/Animal_Waypoint_Manager.h"
#include "GamePlay/Environment Info/Path_Info.h"

// Moves the animal from waypoint to waypoint and keeps each one's occupation mark in step.
// FindTarget claims a waypoint and starts the agent, Update watches for arrival, and the arrival
// step releases the waypoint and asks for the next. Stop and Death release it too, so each claim
// in FindTarget needs a matching release on whichever path ends the walk.
WK_REGISTER(Animal_Movement, Timer_Update) {
  t.Field("_NavMeshAgent", &Animal_Movement::_NavMeshAgent);
  t.Field("_AnimalCommunicator", &Animal_Movement::_AnimalCommunicator);
  t.Field("minimumDistance", &Animal_Movement::minimumDistance);
}

// Without a communicator the animal counts as alive.
bool Animal_Movement::IsDead() const {
  return _AnimalCommunicator && _AnimalCommunicator->IsDead();
}

bool Animal_Movement::AgentActive() const {
  return _NavMeshAgent && _NavMeshAgent->isActiveAndEnabled();
}

void Animal_Movement::OnEnable() {
  ResetMe();
}

// Turns the agent back on after Death disabled it.
void Animal_Movement::ResetMe() {
  if (_NavMeshAgent) _NavMeshAgent->SetEnabled(true);
}

void Animal_Movement::FindTarget(bool Running) {
  if (_Target || !AgentActive()) return;
  // Drawn anew for each waypoint, replacing the authored value, so animals halt at varying
  // distances from their targets.
  minimumDistance = Random::Range(1.0f, 5.0f);
  Path_Info* next = nullptr;
  if (_Animal_Waypoint_Manager)
    next = _LastTarget ? _Animal_Waypoint_Manager->Get_Futhurest_NormalPoints(_LastTarget)
                       : _Animal_Waypoint_Manager->Get_Futhurest_NormalPoints();
  if (!next) {
    _NavMeshAgent->Stop();
    return;
  }
  _Target = next;
  _LastTarget = next;
  // Arrival, Stop and Hit leave the agent stopped, so it has to be resumed for the new
  // destination.
  _NavMeshAgent->Resume();
  _NavMeshAgent->SetDestination(next->transform()->position());
  next->Adjust_Occupation(true);
  Run(Running);
}

void Animal_Movement::Run(bool Running) {
  if (AgentActive()) _NavMeshAgent->Resume();
  if (_NavMeshAgent) _NavMeshAgent->acceleration = 8;
  // Set before UpdateSpeed, which picks the run or walk speed from it.
  _Running = Running;
  UpdateSpeed();
  if (_AnimalCommunicator && _AnimalCommunicator->Pub_AnimalAnimatorController) {
    if (Running)
      _AnimalCommunicator->Pub_AnimalAnimatorController->Run();
    else
      _AnimalCommunicator->Pub_AnimalAnimatorController->Walk();
  }
}

void Animal_Movement::UpdateSpeed() {
  if (!_NavMeshAgent || !_AnimalCommunicator || !_AnimalCommunicator->Pub_AnimalData) return;
  const Animal_Data_ScriptableObject* data = _AnimalCommunicator->Pub_AnimalData;
  _NavMeshAgent->speed = _Running ? data->Full_Strength_Run_Speed : data->Full_Strength_Walkable_Speed;
}

// Only a factor above 1 has an effect, and its size does not scale the speed.
void Animal_Movement::SetSpeedFactor(float speedFactor) {
  if (speedFactor > 1) Run(true);
}

void Animal_Movement::Update() {
  Timer_Update::Update();
  if (!_Target || IsDead() || !_NavMeshAgent) return;
  const Vec3 a = transform()->position();
  const Vec3 b = _Target->transform()->position();
  // Height is dropped so slopes do not delay arrival. From (0, 3, 0) to (3, 0, 0) the flat
  // distance is 3, which is within a minimumDistance of 3.5, though the straight line is about
  // 4.2.
  currentPos = Vec3(a.x, 0, a.z);
  targetPos = Vec3(b.x, 0, b.z);
  bool arrived = glm::distance(currentPos, targetPos) <= minimumDistance;
  // A point the mesh cannot reach (off its edge): as close as it gets counts as arrival, so
  // the animal never waits for a place it can never stand on.
  if (!arrived && _NavMeshAgent->isOnNavMesh() && !_NavMeshAgent->pathPending() &&
      _NavMeshAgent->pathStatus() != NavMeshPathStatus::Valid && _NavMeshAgent->remainingDistance() < 0.25f)
    arrived = true;
  if (!arrived) return;
  _NavMeshAgent->Stop();
  _Target->Adjust_Occupation(false);
  // Cleared before the callback or the next search, because FindTarget does nothing while a target
  // is set.
  _Target = nullptr;
  if (_CompleteCallback) {
    // Moved out and emptied before the call, so it runs once and may itself set a new callback.
    std::function<void()> callback = std::move(_CompleteCallback);
    _CompleteCallback = nullptr;
    callback();
  } else {
    Animal_Behaviour_After_Destrination();
  }
}

void Animal_Movement::Animal_Behaviour_After_Destrination() {
  if (_AnimalCommunicator) _AnimalCommunicator->FindTarget(_AnimalCommunicator->Pub_RunningNature_Bool);
}

void Animal_Movement::Stop() {
  if (_NavMeshAgent) _NavMeshAgent->Stop();
  if (_Target) _Target->Adjust_Occupation(false);
  _Target = nullptr;
}

// Keeps the target, so when the timer ends Timer_Complete resumes the walk to the same waypoint.
void Animal_Movement::Hit() {
  if (IsDead()) return;
  UpdateSpeed();
  if (_NavMeshAgent) _NavMeshAgent->Stop();
  SetTimer(1.0f);
}

void Animal_Movement::Timer_Complete() {
  if (AgentActive()) _NavMeshAgent->Resume();
}

void Animal_Movement::Death() {
  if (_Target) _Target->Adjust_Occupation(false);
  if (_NavMeshAgent) _NavMeshAgent->SetEnabled(false);
}
