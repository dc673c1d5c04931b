// A looping move, turn and pulse on its own object (a bobbing arrow, a breathing button), each
// switched on by its own flag and timed by its own duration, delay and loop type.
#pragma once

#include "Engine/Core/Component.h"
#include "Engine/Tween/Ease.h"
#include "Engine/Tween/TweenOptions.h"

class LoopAnimationSystem : public Component {
 public:
  void OnEnable() override;
  void OnDisable() override;

  // Restarts the enabled animations: the move from OriginalMovement, the turn and the pulse from
  // wherever the object is.
  void PlayAnimation();
  void StopAnimation();

  int LoopMode = -1;  // loops of every animation; -1 forever
  Vec3 OriginalMovement{0, 0, 0};
  Vec3 Movement{0, 0, 0};
  Vec3 Rotation_{0, 0, 0};
  Vec3 Scale{1, 1, 1};
  Ease ease = Ease::Linear;
  bool PlayOnEnable = true;

  bool enablePositionAnimation = false;
  bool LocalPosition = false;
  float positionSpeed = 1;
  LoopType PositionLoopType = LoopType::Yoyo;
  float PositionDelay = 0;

  bool enableRotationAnimation = false;
  bool LocalRotation = false;
  float rotationSpeed = 1;
  LoopType RotationLoopType = LoopType::Yoyo;
  float RotationDelay = 0;

  bool enableScaleAnimation = false;
  LoopType ScaleLoopType = LoopType::Yoyo;
  float ScaleDelay = 0;
  float scaleSpeed = 1;
};
