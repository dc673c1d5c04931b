// A fibre plant (and the base of stones): a piece falls every `_PerHit` hits and each fallen
// piece earns one unit; the last piece shrinks the plant away.
#pragma once

#include <vector>

#include "GamePlay/Prop/Prop_Handler.h"

class MeshRenderer;
class ParticleSystem;

class Fiber_Prop_Handler : public Prop_Handler {
 public:
  void ResetMe() override;
  void CutTheProp() override;
  bool IsComplete() override { return _CurrentLength < 0; }
  void Smash(bool isSmash) override;
  void Timer_Complete() override;

  std::vector<MeshRenderer*> _PropData;
  int _CurrentLength = -1;
  int _PerHit = 1;
  float _HitDelay = 0.17f;
  ParticleSystem* _CutEffectParticle = nullptr;
};
