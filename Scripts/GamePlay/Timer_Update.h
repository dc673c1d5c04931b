// Count-down base of most gameplay components: SetTimer(t) arms it, the per-frame pass counts
// down by the frame time, and Timer_Complete runs once when it reaches zero or below.
#pragma once

#include <functional>

#include "Engine/Core/Component.h"

class Timer_Update : public Component {
 public:
  // Stores the callback of the base completion; does not start the timer.
  void Configure(std::function<void()> CompleteFunc) { _CompleteFunc = std::move(CompleteFunc); }
  // Starts (or restarts) the count-down.
  void SetTimer(float time) {
    _Timer = time;
    _StartTimer = true;
  }
  bool IsBusy() const { return _StartTimer; }
  // Stops without firing.
  void StopTimer() {
    _StartTimer = false;
    _Timer = 0;
  }

  void Update() override;
  // Base completion: the configured callback, if any. Derived classes give their own reaction.
  virtual void Timer_Complete();

  float _Timer = 0;
  bool _StartTimer = false;
  std::function<void()> _CompleteFunc;
};
