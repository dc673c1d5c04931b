// The pet's animator: idles and the walk on a customer's lead. "State" stays 0, "Shift" comes
// with every change and "Blend" picks the motion (0 or 1 an idle, 2 the walk).
#pragma once

#include <cstdint>
#include <string>

#include "Engine/Core/Component.h"

class Animator;

class Animal_Pet_AnimatorController : public Component {
 public:
  void Awake() override;

  void PlayIdle();
  void PlayWalk();
  // Target of animation events; the same as PlayIdle.
  void Rest_Behavior() { PlayIdle(); }
  Animator* Get_Animator() const { return _Animator; }

  Animator* _Animator = nullptr;
  std::string State = "State";
  std::string Shift = "Shift";
  std::string Blend = "Blend";

 private:
  void Set(float blend);
  uint32_t stateId_ = 0, shiftId_ = 0, blendId_ = 0;
};
