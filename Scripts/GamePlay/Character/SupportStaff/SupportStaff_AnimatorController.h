// A support staff member's animation: "Blend" 0 idle, 1 walk, 2 working. Each payment at the
// counter plays the working motion for one second (restarting it), unless the figure walks.
#pragma once

#include <cstdint>
#include <string>

#include "GamePlay/Timer_Update.h"

class Animator;

class SupportStaff_AnimatorController : public Timer_Update {
 public:
  void Awake() override;
  // The working second is over.
  void Timer_Complete() override { Play_Idle(); }
  virtual void ResetMe() { _LastBlendValue = -1; }

  void Play_Idle() { Set(0); }
  void Play_Walk() { Set(1); }
  void Play_Working();

  std::string Blend = "Blend";
  float _LastBlendValue = -1;
  Animator* _Animator = nullptr;

 private:
  void Set(float value);
  uint32_t blendId_ = 0;
};
