// DynamicTargetTracker.
#include "GamePlay/Animal/DynamicTargetTracker.h"

#include <cmath>

#include "Engine/Core/World.h"
#include "Engine/Reflect/Registry.h"

// Turns an object towards a target a little each frame, using only the flat heading so that it
// never tilts. StartTracking arms it, Update turns it, and OnTrackingComplete snaps to the exact
// heading and runs the action, which may be empty.
WK_REGISTER(DynamicTargetTracker, Component) {}

namespace {
// The heading towards `to` with the height removed; false when `to` is straight above or below.
bool FlatHeading(const Vec3& from, const Vec3& to, Quat* out) {
  const Vec3 d(to.x - from.x, 0, to.z - from.z);
  // Compares the squared length, so the limit is a distance of 0.00001; below it there is no
  // direction to face and the caller keeps its rotation.
  if (glm::dot(d, d) < 1e-10f) return false;
  *out = glm::angleAxis(std::atan2(d.x, d.z), Vec3(0, 1, 0));
  return true;
}
}  // namespace

void DynamicTargetTracker::StartTracking(Transform* target, std::function<void()> CompleteFunc) {
  _target = target;
  _CompleteFunc = std::move(CompleteFunc);
  _isTracking = true;
}

void DynamicTargetTracker::Update() {
  if (!_isTracking || !_target) return;
  Quat goal;
  if (!FlatHeading(transform()->position(), _target->position(), &goal)) return;
  const Quat now = transform()->rotation();
  // A quaternion and its negative are the same rotation, so the absolute value gives the shorter
  // angle. The test below keeps rounding above 1 out of acos, which would return NaN.
  float cosHalf = std::fabs(glm::dot(now, goal));
  const float angle = cosHalf >= 1.0f ? 0.0f : 2.0f * std::acos(cosHalf) * Math::Rad2Deg;
  // At 60 frames per second a step is 720 / 60 = 12 degrees; with 90 degrees left, slerp moves by
  // 12 / 90 of the way.
  const float step = kDegreesPerSecond * Time::deltaTime();
  if (angle <= step || angle < 1e-3f)
    transform()->SetRotation(goal);
  else
    transform()->SetRotation(glm::slerp(now, goal, step / angle));
}

void DynamicTargetTracker::OnTrackingComplete() {
  _isTracking = false;
  Quat goal;
  if (_target && FlatHeading(transform()->position(), _target->position(), &goal))
    transform()->SetRotation(goal);
  if (_CompleteFunc) _CompleteFunc();
  _target = nullptr;
}
