// A fluent, copyable reference to one tween:
//
//   Tween::DOScale(t, 0.0f, 0.25f).SetDelay(0.3f).SetEase(Ease::InBack).OnComplete([this] { Hide(); });
//
// Safe to keep after the tween ended: every call on an ended tween does nothing and
// IsActive() turns false. Options set after the tween started apply from the next frame.
// A callback may start and stop tweens, its own included, but must not replace itself.
#pragma once

#include <cstdint>

#include "Engine/Tween/Ease.h"
#include "Engine/Tween/TweenOptions.h"
#include "Engine/Tween/TweenSystem.h"

class TweenHandle {
 public:
  TweenHandle() = default;
  TweenHandle(TweenSystem* system, uint32_t index, uint32_t generation)
      : system_(system), index_(index), generation_(generation) {}

  // Seconds before the tween starts; its start value is read when the delay is over.
  TweenHandle& SetDelay(float seconds);
  TweenHandle& SetEase(Ease ease);
  // `loops` plays of the duration (-1: endless); a yo-yo of 2 loops goes out and back.
  TweenHandle& SetLoops(int loops, LoopType type = LoopType::Restart);
  // Numeric id for Tween::PauseById.
  TweenHandle& SetId(int id);

  // Called once when the delay is over, after the start value was read.
  TweenHandle& OnStart(TweenCallback f);
  // Called after every step that changed the value, the last one included.
  TweenHandle& OnUpdate(TweenCallback f);
  // Called once after the last loop; never for a tween that was paused or whose target died.
  TweenHandle& OnComplete(TweenCallback f);

  // Waiting for its delay or running.
  bool IsActive() const;
  // Ends the tween where it is, without its completion.
  void Kill();

 private:
  TweenState* Live() const;

  TweenSystem* system_ = nullptr;
  uint32_t index_ = 0;
  uint32_t generation_ = 0;
};
