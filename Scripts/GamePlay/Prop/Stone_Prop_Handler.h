// A stone: cut like a fibre plant, with a break particle on every hit and parts that stay
// in place when the stone disappears.
#pragma once

#include <vector>

#include "GamePlay/Prop/Fiber_Prop_Handler.h"

class Stone_Prop_Handler : public Fiber_Prop_Handler {
 public:
  void Start() override;
  void CutTheProp() override;

  std::vector<GameObject*> _Parmanent_Objects;
  ParticleSystem* _StoneBreakParticle = nullptr;
};
