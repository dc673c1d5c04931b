// Customer_Movement: building a route, queue points and the per-frame route check.
#include "GamePlay/Character/Customer/Customer_Movement.h"

#include "Engine/Core/World.h"
#include "Engine/Navigation/NavMesh_Agent.h"
#include "Engine/Reflect/Registry.h"
#include "Engine/Tween/Tween.h"
#include "GamePlay/Character/Customer/Customer_AnimatorController.h"
#include "GamePlay/Character/Customer/Customer_Communicator.h"
#include "GamePlay/Character/Customer/Customer_Pet_Handler.h"
#include "GamePlay/Environment Info/Path_Info.h"
#include "Logs.h"
#include "Static_Events.h"
#include "Tags.h"

// Leads a customer along a list of waypoints with a navigation agent and makes it queue where the
// points can be locked. InitializeAgent builds the route and sets off; Update then claims the
// current point, releases it when moving on, and calls Arrive at the last one. A taken point is
// recognised by its Busy tag and its CurrentCustomer, so customers keep apart through the points
// themselves. _NextWait marks a customer standing on its own point until the next one is free.
WK_REGISTER(Customer_Movement, Component) {
  t.Field("agent", &Customer_Movement::agent);
  t.Field("pathUpdateDelay", &Customer_Movement::pathUpdateDelay).Min(0);
  t.Field("_CustomerCommunicator", &Customer_Movement::_CustomerCommunicator);
  t.Field("_TargetLocation", &Customer_Movement::_TargetLocation);
}

void Customer_Movement::Awake() {
  // Routes are short authored paths; room for them up front keeps route changes allocation-free.
  waypoints.reserve(32);
}

void Customer_Movement::OnDisable() {
  Tween::Pause(transform());
}

void Customer_Movement::ResetMe() {
  if (agent) {
    agent->SetEnabled(true);
    agent->SetStopped(false);
  }
  currentWaypointIndex = 0;
  _NextWait = false;
}

bool Customer_Movement::CheckBusy(const Path_Info* path_Info) {
  return path_Info && path_Info->gameObject()->CompareTag(Tags::Busy);
}

// Gives null for an empty route or an index outside it, so callers test the result instead of the
// range.
Path_Info* Customer_Movement::CurrentWaypoint() const {
  if (currentWaypointIndex < 0 || currentWaypointIndex >= static_cast<int>(waypoints.size())) return nullptr;
  return waypoints[static_cast<size_t>(currentWaypointIndex)];
}

void Customer_Movement::PlayAnimation(bool walk) {
  if (!_CustomerCommunicator) return;
  if (Customer_AnimatorController* a = _CustomerCommunicator->Pub_Customer_AnimatorController) {
    if (walk)
      a->Play_Walk();
    else
      a->Play_Idle();
  }
  if (Customer_Pet_Handler* p = _CustomerCommunicator->Pub_CustomerPetHandler) p->PlayAnimation(walk ? 1 : 0);
}

void Customer_Movement::InitializeAgent(const std::vector<Path_Info*>& m_waypoints, GameObject* Target,
                                        CompleteFn m_CompleteFunc, const Vec3& /*DefaultPosition*/) {
  Tween::Pause(transform());
  // Setting off on a new route leaves the queue point held on the old one (a customer served at
  // the head of a cage's queue walks on to the counter, and the one behind moves up).
  if (currentWaypointIndex >= 0 && currentWaypointIndex < static_cast<int>(waypoints.size())) {
    Path_Info* held = waypoints[static_cast<size_t>(currentWaypointIndex)];
    // Released only if this customer is the holder; otherwise a new route could free a place where
    // someone else stands. This has to happen before the waypoints are cleared, as the held point
    // is found through the old index.
    if (held && held->LockSystemEnable() && CheckBusy(held) && held->CurrentCustomer == gameObject())
      held->Configure(false, nullptr, 1);
  }
  waypoints.clear();
  _Target = Target;
  CompleteFunc = std::move(m_CompleteFunc);
  _NextWait = false;

  // Drops null entries and points already on the route, so the route can be shorter than
  // m_waypoints. That is why _WayPointLength is taken from the finished list.
  auto add = [this](Path_Info* p) {
    if (!p) return;
    for (Path_Info* w : waypoints)
      if (w == p) return;
    waypoints.push_back(p);
  };
  Path_Info* last = m_waypoints.empty() ? nullptr : m_waypoints.back();
  // The last point alone decides whether the whole route is treated as a queue.
  if (last && !last->LockSystemEnable()) {
    for (Path_Info* p : m_waypoints) add(p);
  } else if (last) {
    // Join the queue behind its last taken point, or walk straight to the head.
    size_t busy = m_waypoints.size();
    // The list runs from the queue's tail to its head, so the first busy point found is the one
    // taken furthest back.
    for (size_t j = 0; j < m_waypoints.size(); ++j)
      if (CheckBusy(m_waypoints[j])) {
        busy = j;
        break;
      }
    if (busy == m_waypoints.size()) {
      add(last);
    } else {
      // For points A, B, C, D with C busy the route is B, C, D: the place just behind the queue,
      // then those ahead. If A is busy there is nothing behind it, so the route starts at A and
      // CheckWayypoint holds the customer until A is free.
      if (busy > 0) add(m_waypoints[busy - 1]);
      for (size_t j = busy; j < m_waypoints.size(); ++j) add(m_waypoints[j]);
    }
  }
  _WayPointLength = static_cast<int>(waypoints.size());
  currentWaypointIndex = 0;
  if (waypoints.empty()) {
    Logs::Print("No waypoints assigned to customer movement!", Color(1, 0, 0, 1));
    isMoving = false;
    return;
  }
  Path_Info* first = waypoints.front();
  if (first->LockSystemEnable() && !CheckBusy(first))
    first->Configure(true, gameObject(),
                     _CustomerCommunicator && _CustomerCommunicator->Pub_CustomerPetHandler
                         ? _CustomerCommunicator->Pub_CustomerPetHandler->Minimum_Distance()
                         : 1.0f);
  PlayAnimation(true);
  if (GameObject* parent = Static_Events::Game_Play_Events.Get_CloneParent())
    transform()->SetParent(parent->transform(), true);
  gameObject()->SetActive(true);
  if (agent) agent->SetStopped(false);
  isMoving = true;
  // Zero is never ahead of game time, so the next Update can give the agent its destination
  // without waiting out pathUpdateDelay.
  nextPathUpdateTime = 0;
  // Comes after the agent has been started, so that a first point held by someone else stops it
  // again at once.
  CheckWayypoint();
}

bool Customer_Movement::MyWayPoint() const {
  Path_Info* p = CurrentWaypoint();
  if (!p || !p->LockSystemEnable()) return true;
  return CheckBusy(p) && p->CurrentCustomer == gameObject();
}

// Returns whether the route check may go on. A lockable point that is free or already this
// customer's is claimed and the agent resumed; one held by another pauses it. During _NextWait the
// claim is skipped, because resuming here would set the waiting customer walking.
bool Customer_Movement::CheckWayypoint() {
  Path_Info* p = CurrentWaypoint();
  if (_NextWait || !p || !p->LockSystemEnable()) return true;
  if (CheckBusy(p) && p->CurrentCustomer != gameObject()) {
    PauseMovement(false);
    PlayAnimation(false);
    return false;
  }
  p->Configure(true, gameObject(),
               _CustomerCommunicator && _CustomerCommunicator->Pub_CustomerPetHandler
                   ? _CustomerCommunicator->Pub_CustomerPetHandler->Minimum_Distance()
                   : 1.0f);
  ResumeMovement();
  if (_CustomerCommunicator && _CustomerCommunicator->Pub_Customer_AnimatorController)
    _CustomerCommunicator->Pub_Customer_AnimatorController->Play_Walk();
  return true;
}

void Customer_Movement::ReleaseWayPoint() {
  if (Path_Info* p = CurrentWaypoint()) p->Configure(false, nullptr, 1.0f);
}

// With parmanent false, isMoving stays true, so Update keeps checking and can resume the walk. An
// agent already stopped returns early, which keeps the one-second turn from being restarted every
// frame.
void Customer_Movement::PauseMovement(bool parmanent) {
  if (!agent || agent->isStopped()) return;
  if (parmanent) isMoving = false;
  agent->SetStopped(true);
  if (_CustomerCommunicator && _CustomerCommunicator->Pub_CustomerPetHandler)
    _CustomerCommunicator->Pub_CustomerPetHandler->PlayAnimation(0);
  Path_Info* p = CurrentWaypoint();
  if (p && p->LockSystemEnable())
    Tween::DOLocalRotate(transform(), _TargetLocation, 1.0f, RotateMode::Fast).SetEase(Ease::Linear);
}

void Customer_Movement::ResumeMovement() {
  if (!agent || !agent->isStopped()) return;
  isMoving = true;
  agent->SetStopped(false);
  if (_CustomerCommunicator && _CustomerCommunicator->Pub_CustomerPetHandler)
    _CustomerCommunicator->Pub_CustomerPetHandler->PlayAnimation(1);
}

void Customer_Movement::Arrive() {
  // Cleared before the completion runs: that call may start a new route, which sets isMoving
  // again, and clearing it afterwards would halt the new walk.
  isMoving = false;
  if (agent) agent->SetStopped(true);
  if (_Target) {
    Tween::Pause(transform());
    Tween::DOLookAt(transform(), _Target->transform()->position(), 0.5f, AxisConstraint::Y)
        .SetEase(Ease::Linear);
  } else {
    Tween::DOLocalRotate(transform(), _TargetLocation, 1.0f, RotateMode::Fast).SetEase(Ease::Linear);
  }
  PlayAnimation(false);
  if (CompleteFunc) {
    // The completion may start the next route (and replace CompleteFunc): run a copy.
    CompleteFn done = CompleteFunc;
    done(_CustomerCommunicator);
  }
}

// Claims and waiting are checked every frame, while arrival and the agent's destination are
// handled only once per pathUpdateDelay.
void Customer_Movement::Update() {
  if (!isMoving || waypoints.empty()) return;
  const size_t next = static_cast<size_t>(currentWaypointIndex) + 1;
  // Once the next point is free, CheckWayypoint below resumes the agent in the same frame; the
  // index itself moves on at the next timed check.
  if (_NextWait && next < waypoints.size() && !CheckBusy(waypoints[next])) _NextWait = false;
  if (!CheckWayypoint()) return;
  const float now = Time::time();
  if (now < nextPathUpdateTime) return;
  nextPathUpdateTime = now + pathUpdateDelay;
  // The next check time is already set, so an invalid path is looked at again after the delay.
  if (agent && agent->pathStatus() == NavMeshPathStatus::Invalid) return;
  Path_Info* current = CurrentWaypoint();
  if (!current) return;
  _distance = 0.25f;
  _TempPosition = transform()->position();
  _ComparePosition = current->transform()->position();
  const bool arrived = Math::FlatDistance(_TempPosition, _ComparePosition) <= _distance;
  // Tested before the general case, so the last point is not released here: the customer keeps the
  // head of the queue until InitializeAgent gives it another route.
  if (arrived && currentWaypointIndex == _WayPointLength - 1) {
    Arrive();
    return;
  }
  if (arrived && MyWayPoint()) {
    // The customer keeps its own point while the next is taken; releasing it now would let another
    // customer claim the spot it stands on.
    if (current->LockSystemEnable() && next < waypoints.size() && CheckBusy(waypoints[next])) {
      _NextWait = true;
      PauseMovement(false);
      PlayAnimation(false);
    } else {
      _NextWait = false;
      ReleaseWayPoint();
      ++currentWaypointIndex;
    }
  }
  // Read again because the index may just have advanced, so the agent heads for the new point in
  // this same pass.
  if (Path_Info* p = CurrentWaypoint()) {
    if (agent && agent->isActiveAndEnabled()) agent->SetDestination(p->transform()->position());
  }
}
