// The regrowth count-down of one felled prop: when it ends the prop comes back.
#pragma once

#include "GamePlay/Timer_Update.h"

class Prop_Handler;

class Prop_Growth_Handler : public Timer_Update {
 public:
  void Timer_Complete() override { GrowBack(); }
  void GrowBack();

  Prop_Handler* _PropObject = nullptr;
};
