// LoopAnimationSystem: three independent looping tweens on one transform.
#include "Animation Scripts/LoopAnimationSystem.h"

#include "Engine/Reflect/Registry.h"
#include "Engine/Tween/Tween.h"

// Runs up to three looping tweens, for position, rotation and scale, on the component's own
// transform. PlayAnimation() stops what is running and then starts each enabled part with the
// shared ease and loop count but its own duration, delay and loop type. Because all three target
// the same transform, StopAnimation() ends them with a single pause. Enabling plays them if
// PlayOnEnable is set, and disabling stops them.
WK_REGISTER(LoopAnimationSystem, Component) {
  t.Field("LoopMode", &LoopAnimationSystem::LoopMode);
  t.Field("OriginalMovement", &LoopAnimationSystem::OriginalMovement);
  t.Field("Movement", &LoopAnimationSystem::Movement);
  t.Field("Rotation_", &LoopAnimationSystem::Rotation_);
  t.Field("Scale", &LoopAnimationSystem::Scale);
  t.Field("ease", &LoopAnimationSystem::ease);
  t.Field("PlayOnEnable", &LoopAnimationSystem::PlayOnEnable);
  t.Field("enablePositionAnimation", &LoopAnimationSystem::enablePositionAnimation);
  t.Field("LocalPosition", &LoopAnimationSystem::LocalPosition);
  t.Field("positionSpeed", &LoopAnimationSystem::positionSpeed);
  t.Field("PositionLoopType", &LoopAnimationSystem::PositionLoopType);
  t.Field("PositionDelay", &LoopAnimationSystem::PositionDelay);
  t.Field("enableRotationAnimation", &LoopAnimationSystem::enableRotationAnimation);
  t.Field("LocalRotation", &LoopAnimationSystem::LocalRotation);
  t.Field("rotationSpeed", &LoopAnimationSystem::rotationSpeed);
  t.Field("RotationLoopType", &LoopAnimationSystem::RotationLoopType);
  t.Field("RotationDelay", &LoopAnimationSystem::RotationDelay);
  t.Field("enableScaleAnimation", &LoopAnimationSystem::enableScaleAnimation);
  t.Field("ScaleLoopType", &LoopAnimationSystem::ScaleLoopType);
  t.Field("ScaleDelay", &LoopAnimationSystem::ScaleDelay);
  t.Field("scaleSpeed", &LoopAnimationSystem::scaleSpeed);
  t.Operation("PlayAnimation", &LoopAnimationSystem::PlayAnimation);
  t.Operation("StopAnimation", &LoopAnimationSystem::StopAnimation);
}

void LoopAnimationSystem::OnEnable() {
  if (PlayOnEnable) PlayAnimation();
}

void LoopAnimationSystem::OnDisable() {
  StopAnimation();
}

// Pausing goes by target, so tweens that other code runs on this transform stop as well. The
// object stays at the pose it had reached.
void LoopAnimationSystem::StopAnimation() {
  Tween::Pause(transform());
}

void LoopAnimationSystem::PlayAnimation() {
  Transform* t = transform();
  // Without this, a second call would stack new loops on the old ones, both writing the same
  // values.
  StopAnimation();
  if (enablePositionAnimation) {
    if (LocalPosition) {
      // Only the move is put back to a fixed start, so replays cover the same path. It is placed
      // before the tween is made and waits there during PositionDelay.
      t->SetLocalPosition(OriginalMovement);
      Tween::DOLocalMove(t, Movement, positionSpeed)
          .SetEase(ease)
          .SetLoops(LoopMode, PositionLoopType)
          .SetDelay(PositionDelay);
    } else {
      // Same move in world space: here OriginalMovement and Movement are world positions, not
      // offsets from the parent.
      t->SetPosition(OriginalMovement);
      Tween::DOMove(t, Movement, positionSpeed)
          .SetEase(ease)
          .SetLoops(LoopMode, PositionLoopType)
          .SetDelay(PositionDelay);
    }
  }
  if (enableRotationAnimation) {
    auto turn = LocalRotation ? Tween::DOLocalRotate(t, Rotation_, rotationSpeed)
                              : Tween::DORotate(t, Rotation_, rotationSpeed);
    turn.SetEase(ease).SetLoops(LoopMode, RotationLoopType).SetDelay(RotationDelay);
  }
  // No start scale is set, so an interrupted pulse shifts its range: going from 1 to 1.2 and
  // stopped at 1.1, a replay starts from 1.1.
  if (enableScaleAnimation)
    Tween::DOScale(t, Scale, scaleSpeed).SetEase(ease).SetLoops(LoopMode, ScaleLoopType).SetDelay(ScaleDelay);
}
