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

  // Follows `newTarget` until told otherwise. While shows are held, a target other than the
  // keeper is kept for later instead (see HoldShows).
  void SetTarget(Transform* newTarget, float m_smoothTime);
  // Follows `newTarget` for 1.5 s, then goes back to the keeper (the tutorial's short visit of
  // its own task; never held).
  void SetTargetAndReturnToDefault(Transform* newTarget, float m_smoothTime);
  void SetDefaultTarget();
  // Eases the height (and the distance behind, its negative) to `value` over 1 s.
  void SetOffSet(float value);

  // While the tutorial asks the player to walk somewhere, the camera stays on the keeper: a
  // show of something opened (a level gate) waits, and plays for `heldShowTime` once shows are
  // no longer held. Releasing returns how long that show takes (0: none was waiting), so the
  // tutorial can wait with its next task until the keeper is back in view.
  float HoldShows(bool hold);
  bool ShowsHeld() const { return holdShows_; }
  // Following the keeper and back near it (not still gliding back from a show). True with no
  // target at all: nothing will move the camera.
  bool OnKeeper() const;
  Transform* WaitingShow() const { return waitingShow_; }

  Transform* target = nullptr;
  Transform* defaultTarget = nullptr;
  float smoothTime = 0.3f;
  Vec3 offset{0, 32.5f, -32.5f};
  Vec3 velocity{0, 0, 0};
  // How far the smoothed camera may trail the keeper (0: as far as the smoothing takes it), so
  // that a keeper running at full speed stays near the middle of the screen. Temporary targets
  // (an opened area, a tutorial target) glide as slowly as their smoothing time says.
  float maxLag = 0.0f;
  // How long a show that waited for the tutorial looks at what was opened.
  float heldShowTime = 3.0f;

 private:
  void Follow(Transform* newTarget, float m_smoothTime);

  bool holdShows_ = false;
  Transform* waitingShow_ = nullptr;
  float waitingSmoothTime_ = 0;
  bool caughtUp_ = false;  // within maxLag of the keeper since it last became the target
};
