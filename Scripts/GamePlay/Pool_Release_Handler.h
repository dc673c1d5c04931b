// Sits on a pooled object and puts it back into its pool after a delay (the count-down waits
// while the component is disabled).
#pragma once

#include "GamePlay/Timer_Update.h"

class Pooling_Objects_Manager;

class Pool_Release_Handler : public Timer_Update {
 public:
  void Initialization(Pooling_Objects_Manager* pooling_Objects_Manager, float time);
  void Timer_Complete() override;
  void OnDisable() override;

  Pooling_Objects_Manager* _Pooling_Objects_Manager = nullptr;
};
