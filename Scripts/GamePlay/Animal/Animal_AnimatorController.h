// Drives a wild animal's animator: locomotion ("Walkable" 1-3 idles, 4 walk, 5 run, 6 run
// after a hit), hits, attacks and the death fall. Every change fires "Shift" and puts the model
// at its standing or running offset.
#pragma once

#include <cstdint>
#include <string>

#include "Engine/Core/Component.h"
#include "Engine/Core/Math.h"

class Animator;

class Animal_AnimatorController : public Component {
 public:
  void Awake() override;
  // `value` -1 picks one of the three idles at random.
  virtual void Idle(int value);
  void Hit(int value);
  void Walk();
  void Run();
  void Attack();
  void DeathState();
  Animator* Get_Animator() const { return _Animator; }

  std::string State = "State";
  std::string HitString = "Hit";
  std::string Shift = "Shift";
  std::string Death = "Death";
  std::string Blend = "Blend";
  std::string Walkable = "Walkable";
  Vec3 _ZeroVector{0, 0, 0};
  Vec3 _RunVector{0, 0, 0};
  Animator* _Animator = nullptr;

 private:
  void Place(const Vec3& offset);
  uint32_t stateId_ = 0, hitId_ = 0, shiftId_ = 0, deathId_ = 0, blendId_ = 0, walkableId_ = 0;
};
