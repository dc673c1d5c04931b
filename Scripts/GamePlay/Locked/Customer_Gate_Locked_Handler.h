// The lock of the park's customer gate: buying it open lets customers come.
#pragma once

#include "GamePlay/Locked/Locked_Handler.h"

class Customer_Gate_Locked_Handler : public Locked_Handler {
 public:
  void Reward() override;
};
