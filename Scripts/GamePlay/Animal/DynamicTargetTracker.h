// Turns its object about Y to face a moving target at up to 720 degrees per second, until
// told to finish (then it faces the target exactly and calls the completion action).
#pragma once

#include <functional>

#include "Engine/Core/Component.h"

class DynamicTargetTracker : public Component {
 public:
  static constexpr float kDegreesPerSecond = 720.0f;

  void Update() override;
  void StartTracking(Transform* target, std::function<void()> CompleteFunc);
  void OnTrackingComplete();
  bool IsTracking() const { return _isTracking; }

  Transform* _target = nullptr;
  bool _isTracking = false;
  std::function<void()> _CompleteFunc;
};
