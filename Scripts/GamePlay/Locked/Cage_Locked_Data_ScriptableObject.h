// The lock of a cage: opening it, bought or restored at start, lets customers come. A bought
// opening may also send its authored analytics event.
#pragma once

#include <string>

#include "GamePlay/Locked/Locked_Data_ScriptableObject.h"

class Cage_Locked_Data_ScriptableObject : public Locked_Data_ScriptableObject {
 public:
  void SuccessInReward() override;

  bool SendEvent = false;
  std::string EventName;
};
