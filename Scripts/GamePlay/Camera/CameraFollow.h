// Follows the keeper (or a temporary target) from above and behind with critically damped
// smoothing. Tween id 1 animates the offset height, id 2 the smoothing time.
#pragma once

#include "Engine/Core/Math.h"
#include "GamePlay/Timer_Update.h"

class CameraFollow : public Timer_Update {
 public:
  static constexpr int kOffsetTweenId = 1;
  static constexpr int kSmoothTweenId = 2;

  void LateUpdate() override;
  void OnDisable() override;
  void Timer_Complete() override { SetDefaultTarget(); }

  void SetTarget(Transform* newTarget, float m_smoothTime);
  // Follows `newTarget` for 1.5 s, then goes back to the keeper.
  void SetTargetAndReturnToDefault(Transform* newTarget, float m_smoothTime);
  void SetDefaultTarget();
  // Eases the height (and the distance behind, its negative) to `value` over 1 s.
  void SetOffSet(float value);

  Transform* target = nullptr;
  Transform* defaultTarget = nullptr;
  float smoothTime = 0.3f;
  Vec3 offset{0, 32.5f, -32.5f};
  Vec3 velocity{0, 0, 0};
  // How far the smoothed camera may trail the keeper (0: as far as the smoothing takes it), so
  // that a keeper running at full speed stays near the middle of the screen. Temporary targets
  // (an opened area, a tutorial target) glide as slowly as their smoothing time says.
  float maxLag = 0.0f;

 private:
  bool caughtUp_ = false;  // within maxLag of the keeper since it last became the target
};
