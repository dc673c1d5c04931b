// Navigation agent: the component side of one crowd agent; the crowd work is the system's.
#include "Engine/Navigation/NavMesh_Agent.h"

#include <DetourCrowd.h>

#include <algorithm>
#include <limits>

#include "Engine/Navigation/NavigationSystem.h"
#include "Engine/Reflect/Registry.h"

// Keeps an agent's destination flags and passes the work to the shared navigation service, which
// owns the crowd. Enabling caches the service in system_, and crowdIndex_ tells whether the agent
// holds a crowd slot; most methods check both and fall back to a neutral answer when either is
// missing. A new destination is snapped to the mesh, stored on the agent, then requested from the
// crowd. The path queries read the crowd agent's targetState back instead of keeping a copy.
void NavMesh_Agent::OnEnable() {
  system_ = &world()->Service<NavigationSystem>();
  system_->AddAgent(this);
}

void NavMesh_Agent::OnDisable() {
  if (system_) system_->RemoveAgent(this);
  system_ = nullptr;
}

bool NavMesh_Agent::SetDestination(const Vec3& target) {
  // These early refusals leave an earlier destination and its flags untouched, unlike a failed
  // snap below.
  if (isObstacle || !system_ || !system_->EnsureMesh()) return false;
  NavigationSystem& nav = *system_;
  // An agent still off the mesh gets another try from its current transform, and leaves the
  // waiting list once it has a slot.
  if (crowdIndex_ < 0) {
    if (!nav.PlaceAgent(this, transform()->position())) return false;
    nav.unplaced_.erase(std::remove(nav.unplaced_.begin(), nav.unplaced_.end(), this), nav.unplaced_.end());
  }
  const float r = nav.destinationSearch();
  // The vertical extent never drops below 4: a search of 2 gives {2, 4, 2}, one of 6 gives {6, 6,
  // 6}.
  const float ext[3] = {r, std::max(r, 4.0f), r};
  Vec3 snapped;
  uint64_t ref = 0;
  if (!nav.Snap(target, ext, snapped, &ref)) {
    // The previous destination is dropped too, so a failed request halts the agent instead of
    // letting it finish the old walk.
    hasDestination_ = arrived_ = false;
    destinationFailed_ = true;
    nav.crowd_->resetMoveTarget(crowdIndex_);
    nav.HaltAgent(this);
    return false;
  }
  requested_ = target;
  destinationFailed_ = false;
  // The same point again (walkers re-send their waypoint every few frames): keep the path,
  // unless planning it failed, when asking again is the way to retry.
  const unsigned char state = nav.crowd_->getAgent(crowdIndex_)->targetState;
  // arrived_ is left alone here, so re-sending a point already reached does not set the agent
  // walking again. A snapped point 0.5 mm away on the same polygon counts as the same; 2 mm away
  // plans anew.
  if (hasDestination_ && ref == targetRef_ && glm::length(snapped - destination_) < 1e-3f &&
      state != DT_CROWDAGENT_TARGET_FAILED && state != DT_CROWDAGENT_TARGET_NONE)
    return true;
  hasDestination_ = true;
  arrived_ = false;
  destination_ = snapped;
  targetRef_ = ref;
  nav.RequestTarget(this);
  nav.ApplyParams(this, true);
  return true;
}

void NavMesh_Agent::ResetPath() {
  hasDestination_ = arrived_ = destinationFailed_ = false;
  if (!system_ || crowdIndex_ < 0) return;
  system_->crowd_->resetMoveTarget(crowdIndex_);
  system_->HaltAgent(this);
}

void NavMesh_Agent::SetStopped(bool stopped) {
  if (isStopped_ == stopped) return;
  // Recorded even without a crowd slot.
  isStopped_ = stopped;
  if (!system_ || crowdIndex_ < 0) return;
  if (stopped) {
    system_->HaltAgent(this);
  } else {
    system_->ApplyParams(this, true);
  }
}

bool NavMesh_Agent::Warp(const Vec3& position) {
  if (!system_ || !system_->EnsureMesh()) return false;
  NavigationSystem& nav = *system_;
  Vec3 snapped;
  // Snapping comes before the slot is given up, so a failure here costs nothing.
  if (!nav.SnapForPlacement(this, position, snapped)) return false;  // stays where it is
  const bool wasPlaced = crowdIndex_ >= 0;
  nav.UnplaceAgent(this);
  if (!nav.PlaceAgent(this, snapped)) {
    // The old slot is already gone, so the agent must join the waiting list.
    if (wasPlaced) nav.unplaced_.push_back(this);
    return false;
  }
  if (!wasPlaced)
    nav.unplaced_.erase(std::remove(nav.unplaced_.begin(), nav.unplaced_.end(), this), nav.unplaced_.end());
  // The new crowd slot knows nothing of the old target, so it is requested again.
  nav.RequestTarget(this);
  return true;
}

NavMeshPathStatus NavMesh_Agent::pathStatus() const {
  if (destinationFailed_) return NavMeshPathStatus::Invalid;
  if (!hasDestination_ || !system_ || crowdIndex_ < 0) return NavMeshPathStatus::Valid;
  const dtCrowdAgent* ag = system_->crowd_->getAgent(crowdIndex_);
  if (ag->targetState == DT_CROWDAGENT_TARGET_FAILED) return NavMeshPathStatus::Invalid;
  if (ag->targetState != DT_CROWDAGENT_TARGET_VALID) return NavMeshPathStatus::Valid;  // still planning
  // Detour ends a path at the nearest polygon it could reach, so a last polygon other than the
  // target's means the destination was not reached.
  return ag->corridor.getLastPoly() == static_cast<dtPolyRef>(targetRef_) ? NavMeshPathStatus::Valid
                                                                        : NavMeshPathStatus::Partial;
}

bool NavMesh_Agent::hasPath() const {
  if (!hasDestination_ || !system_ || crowdIndex_ < 0) return false;
  const unsigned char s = system_->crowd_->getAgent(crowdIndex_)->targetState;
  // The two waiting states count because Detour already steers along a provisional corridor then;
  // pathPending() is true at the same time.
  return s == DT_CROWDAGENT_TARGET_VALID || s == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
         s == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

bool NavMesh_Agent::pathPending() const {
  if (!hasDestination_ || !system_ || crowdIndex_ < 0) return false;
  const unsigned char s = system_->crowd_->getAgent(crowdIndex_)->targetState;
  return s == DT_CROWDAGENT_TARGET_REQUESTING || s == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
         s == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

float NavMesh_Agent::remainingDistance() const {
  if (!hasDestination_ || !system_ || crowdIndex_ < 0) return 0.0f;
  // Infinity keeps a "close enough" test from passing before the length is known.
  if (pathPending()) return std::numeric_limits<float>::infinity();
  // Near the end the crowd's own corners reach it and give the length at no cost; farther
  // away the whole corridor is walked.
  const float byCorners = system_->CornerDistance(this);
  return byCorners < std::numeric_limits<float>::infinity() ? byCorners : system_->ExactRemaining(this);
}

Vec3 NavMesh_Agent::velocity() const {
  if (!system_ || crowdIndex_ < 0) return Vec3(0);
  const float* v = system_->crowd_->getAgent(crowdIndex_)->vel;
  return Vec3(v[0], v[1], v[2]);
}

int NavMesh_Agent::GetPathCorners(Vec3* out, int max) const {
  return system_ ? system_->AgentPath(this, out, max) : 0;
}

WK_REGISTER(NavMesh_Agent, Component) {
  t.Field("speed", &NavMesh_Agent::speed);
  t.Field("acceleration", &NavMesh_Agent::acceleration);
  t.Field("angularSpeed", &NavMesh_Agent::angularSpeed);
  t.Field("stoppingDistance", &NavMesh_Agent::stoppingDistance);
  t.Field("radius", &NavMesh_Agent::radius);
  t.Field("height", &NavMesh_Agent::height);
  t.Field("separation", &NavMesh_Agent::separation);
  t.Field("isObstacle", &NavMesh_Agent::isObstacle);
  t.Field("autoBraking", &NavMesh_Agent::autoBraking);
  t.Field("updateRotation", &NavMesh_Agent::updateRotation);
  t.Operation("Stop", &NavMesh_Agent::Stop);
  t.Operation("Resume", &NavMesh_Agent::Resume);
  t.Operation("ResetPath", &NavMesh_Agent::ResetPath);
}
