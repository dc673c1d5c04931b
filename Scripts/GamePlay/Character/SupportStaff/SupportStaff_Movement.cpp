// SupportStaff_Movement.
#include "GamePlay/Character/SupportStaff/SupportStaff_Movement.h"

#include "Engine/Core/World.h"
#include "Engine/Navigation/NavMesh_Agent.h"
#include "Engine/Reflect/Registry.h"
#include "Engine/Tween/Tween.h"
#include "GamePlay/Character/SupportStaff/SupportStaff_AnimatorController.h"
#include "GamePlay/Character/SupportStaff/SupportStaff_Communicator.h"
#include "GamePlay/Environment Info/Path_Info.h"
#include "Static_Events.h"
#include "Tags.h"

// Moves a staff member along a list of waypoints with a navigation agent. InitializeAgent stores
// the route and sets isMoving; Update then keeps sending the agent to the current waypoint and
// raises the index on each arrival. At the last point it stops the agent, turns the figure, plays
// idle and calls the completion function. Locked waypoints can hold the walker back until the next
// point is free.
WK_REGISTER(SupportStaff_Movement, Component) {
  t.Field("agent", &SupportStaff_Movement::agent);
  t.Field("pathUpdateDelay", &SupportStaff_Movement::pathUpdateDelay).Min(0);
  t.Field("_SupportStaffCommunicator", &SupportStaff_Movement::_SupportStaffCommunicator);
  t.Field("_TargetLocation", &SupportStaff_Movement::_TargetLocation);
  t.Field("isMoving", &SupportStaff_Movement::isMoving);
}

void SupportStaff_Movement::Awake() {
  waypoints.reserve(16);
}

void SupportStaff_Movement::OnDisable() {
  Tween::Pause(transform());
}

void SupportStaff_Movement::ResetMe() {
  if (agent) {
    agent->SetEnabled(true);
    agent->SetStopped(false);
  }
  currentWaypointIndex = 0;
}

bool SupportStaff_Movement::CheckBusy(const Path_Info* path_Info) {
  return path_Info && path_Info->gameObject()->CompareTag(Tags::Busy);
}

Path_Info* SupportStaff_Movement::CurrentWaypoint() const {
  if (currentWaypointIndex < 0 || currentWaypointIndex >= static_cast<int>(waypoints.size())) return nullptr;
  return waypoints[static_cast<size_t>(currentWaypointIndex)];
}

void SupportStaff_Movement::InitializeAgent(const std::vector<Path_Info*>& m_waypoints, GameObject* Target,
                                            std::function<void()> m_CompleteFunc,
                                            const Vec3& /*DefaultPosition*/) {
  // A turn begun at the end of an earlier route must not go on rotating the figure while it walks.
  Tween::Pause(transform());
  waypoints.clear();
  _Target = Target;
  CompleteFunc = std::move(m_CompleteFunc);
  // Null points are dropped here, so Update can use waypoints[next] without a null check, and
  // _WayPointLength counts only the points kept.
  for (Path_Info* p : m_waypoints)
    if (p) waypoints.push_back(p);
  _WayPointLength = static_cast<int>(waypoints.size());
  currentWaypointIndex = 0;
  // An empty route ends here: the object is not activated and the completion function is not
  // called.
  if (waypoints.empty()) {
    isMoving = false;
    return;
  }
  if (_SupportStaffCommunicator && _SupportStaffCommunicator->Pub_AnimatorController)
    _SupportStaffCommunicator->Pub_AnimatorController->Play_Walk();
  if (GameObject* parent = Static_Events::Game_Play_Events.Get_CloneParent())
    transform()->SetParent(parent->transform(), true);
  gameObject()->SetActive(true);
  if (agent) agent->SetStopped(false);
  isMoving = true;
  // Zero lets the next Update act at once instead of waiting out a delay left from the previous
  // route.
  nextPathUpdateTime = 0;
}

// A point without the lock system, or no point at all, needs no ownership. A locked one counts as
// ours only when it is tagged busy and its CurrentCustomer is this object.
bool SupportStaff_Movement::MyWayPoint() const {
  Path_Info* p = CurrentWaypoint();
  if (!p || !p->LockSystemEnable()) return true;
  return CheckBusy(p) && p->CurrentCustomer == gameObject();
}

void SupportStaff_Movement::ReleaseWayPoint() {
  if (Path_Info* p = CurrentWaypoint()) p->Configure(false, nullptr, 1.0f);
}

// With `parmanent` false, isMoving stays set, so Update goes on checking the route while the agent
// stands still.
void SupportStaff_Movement::PauseMovement(bool parmanent) {
  if (!agent || agent->isStopped()) return;
  if (parmanent) isMoving = false;
  agent->SetStopped(true);
}

void SupportStaff_Movement::ResumeMovement() {
  if (!agent || !agent->isStopped()) return;
  isMoving = true;
  agent->SetStopped(false);
}

void SupportStaff_Movement::Update() {
  if (!isMoving || waypoints.empty()) return;
  const float now = Time::time();
  if (now < nextPathUpdateTime) return;
  // Set before the early returns below, so an invalid path is also retried only after the delay.
  // With 0.2, a pass at 10.0 s allows the next from 10.2 s.
  nextPathUpdateTime = now + pathUpdateDelay;
  if (agent && agent->pathStatus() == NavMeshPathStatus::Invalid) return;
  Path_Info* current = CurrentWaypoint();
  if (!current) return;
  const size_t next = static_cast<size_t>(currentWaypointIndex) + 1;
  // Arrival is judged against the walker standing on the next point, when there is one.
  GameObject* ahead = next < waypoints.size() ? waypoints[next]->CurrentCustomer : nullptr;
  _distance = 1.5f;
  _TempPosition = transform()->position();
  _ComparePosition = ahead ? ahead->transform()->position() : current->transform()->position();
  const bool arrived = Math::FlatDistance(_TempPosition, _ComparePosition) <= _distance;
  // The last of 3 points has index 2. Finishing needs only the distance, not ownership of the
  // point.
  if (arrived && currentWaypointIndex == _WayPointLength - 1) {
    isMoving = false;
    if (agent) agent->SetStopped(true);
    if (_Target) {
      Tween::Pause(transform());
      Tween::DOLookAt(transform(), _Target->transform()->position(), 0.5f, AxisConstraint::Y)
          .SetEase(Ease::Linear);
    } else {
      // Despite its name, _TargetLocation is used as local rotation angles, by default -225 about
      // Y.
      Tween::DOLocalRotate(transform(), _TargetLocation, 1.0f, RotateMode::Fast).SetEase(Ease::Linear);
    }
    if (_SupportStaffCommunicator && _SupportStaffCommunicator->Pub_AnimatorController)
      _SupportStaffCommunicator->Pub_AnimatorController->Play_Idle();
    if (CompleteFunc) CompleteFunc();
    return;
  }
  if (arrived && MyWayPoint()) {
    // While the next point is busy the index stays put, so this point is kept and the test repeats
    // on a later pass.
    if (current->LockSystemEnable() && next < waypoints.size() && CheckBusy(waypoints[next])) {
      PauseMovement(false);
    } else {
      // Must come before the increment, because ReleaseWayPoint acts on the current index and
      // would otherwise release the point ahead.
      ReleaseWayPoint();
      ++currentWaypointIndex;
    }
  }
  // The waypoint is read again because the index may just have moved, so the new destination is
  // set in the same pass.
  if (Path_Info* p = CurrentWaypoint())
    if (agent && agent->isActiveAndEnabled()) agent->SetDestination(p->transform()->position());
}
