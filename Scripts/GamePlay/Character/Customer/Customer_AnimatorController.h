// A customer's animation: "Blend" 0 idle, 1 walk, written only when it changes.
#pragma once

#include <cstdint>
#include <string>

#include "Engine/Core/Component.h"

class Animator;

class Customer_AnimatorController : public Component {
 public:
  void Awake() override;
  void Play_Idle() { Set(0); }
  void Play_Walk() { Set(1); }
  virtual void ResetMe() { _LastBlendValue = -1; }

  std::string Blend = "Blend";
  float _LastBlendValue = -1;
  Animator* _Animator = nullptr;

 private:
  void Set(float value);
  uint32_t blendId_ = 0;
};
