// CameraFollow.
#include "GamePlay/Camera/CameraFollow.h"

#include "Engine/Core/World.h"
#include "Engine/Reflect/Registry.h"
#include "Engine/Tween/Tween.h"

namespace {
constexpr float kBackOnKeeper = 2.0f;  // metres from the follow spot that count as back
}  // namespace

WK_REGISTER(CameraFollow, Timer_Update) {
  t.Field("target", &CameraFollow::target);
  t.Field("defaultTarget", &CameraFollow::defaultTarget);
  t.Field("smoothTime", &CameraFollow::smoothTime).Min(0);
  t.Field("offset", &CameraFollow::offset);
  t.Field("maxLag", &CameraFollow::maxLag).Min(0);
  t.Field("heldShowTime", &CameraFollow::heldShowTime).Min(0);
}

void CameraFollow::LateUpdate() {
  if (!target) return;
  const Vec3 wanted = target->position() + offset;
  // The velocity member carries the smoothing's speed from frame to frame; a change of target
  // leaves it alone, so the camera turns towards the new one without a jerk.
  Vec3 at = Math::SmoothDamp(transform()->position(), wanted, velocity, smoothTime, Time::deltaTime());
  if (maxLag > 0 && target == defaultTarget) {
    const Vec3 behind = at - wanted;
    const float lag = glm::length(behind);
    // Back from another target the camera glides all the way; from then on it keeps close.
    if (lag <= maxLag) caughtUp_ = true;
    // Shortens the trail to exactly maxLag along the same direction: with maxLag 2 and a lag of 5,
    // behind is scaled by 0.4. The lag exceeds a positive maxLag here, so the division never meets
    // zero.
    if (caughtUp_ && lag > maxLag) at = wanted + behind * (maxLag / lag);
  }
  transform()->SetPosition(at);
}

void CameraFollow::OnDisable() {
  Tween::PauseById(kOffsetTweenId);
  Tween::PauseById(kSmoothTweenId);
}

void CameraFollow::SetTarget(Transform* newTarget, float m_smoothTime) {
  // A request for the default target passes even while shows are held, and leaves a waiting show
  // in place.
  if (holdShows_ && newTarget != defaultTarget) {
    if (!waitingShow_) {  // the first show waiting is the one played
      waitingShow_ = newTarget;
      waitingSmoothTime_ = m_smoothTime;
    }
    return;
  }
  Follow(newTarget, m_smoothTime);
}

void CameraFollow::Follow(Transform* newTarget, float m_smoothTime) {
  // A smoothing tween left running would overwrite the smoothTime set below.
  Tween::PauseById(kSmoothTweenId);
  target = newTarget;
  caughtUp_ = false;
  // Drops a return still pending from an earlier visit, so callers that want one must set their
  // timer after this call.
  StopTimer();
  smoothTime = m_smoothTime;
}

void CameraFollow::SetTargetAndReturnToDefault(Transform* newTarget, float m_smoothTime) {
  Follow(newTarget, m_smoothTime);
  SetTimer(1.5f);
}

bool CameraFollow::OnKeeper() const {
  if (!target) return true;
  if (target != defaultTarget) return false;
  // Within a couple of metres of where following puts it (the lag it keeps at full speed on top).
  const float near = kBackOnKeeper + maxLag;
  const Vec3 d = transform()->position() - (target->position() + offset);
  // Compares squares to spare the root: with maxLag 3 the camera counts as back within 5 metres.
  return glm::dot(d, d) <= near * near;
}

float CameraFollow::HoldShows(bool hold) {
  holdShows_ = hold;
  if (hold || !waitingShow_) return 0;
  Transform* show = waitingShow_;
  // Cleared before playing, so a second release returns 0 instead of repeating the show.
  waitingShow_ = nullptr;
  Follow(show, waitingSmoothTime_);
  SetTimer(heldShowTime);
  return heldShowTime;
}

void CameraFollow::SetDefaultTarget() {
  target = defaultTarget;
  caughtUp_ = false;
  Tween::PauseById(kSmoothTweenId);
  // Eases from the show's smoothing time down to 0.01, which then stays; the value from before the
  // show is not restored.
  Tween::To(
      this, [this] { return smoothTime; }, [this](float v) { smoothTime = v; }, 0.01f, 1.0f)
      .SetEase(Ease::InOutQuad)
      .SetId(kSmoothTweenId);
}

void CameraFollow::SetOffSet(float value) {
  Tween::PauseById(kOffsetTweenId);
  Tween::To(
      this, [this] { return offset.y; },
      [this](float v) {
        offset.y = v;
        // Equal height and distance keep the viewing angle constant while the offset changes: 45
        // gives y 45 and z -45.
        offset.z = -v;
      },
      value, 1.0f)
      .SetEase(Ease::InOutQuad)
      .SetId(kOffsetTweenId);
}
