// A cage's own cash pile holder (kept for cages that pay out on the spot; the park pays at the
// cash counter instead).
#pragma once

#include "Engine/Core/Component.h"

class Cage_Communicator;
class Pile_Of_Cash;

class Cage_Currency_Handler : public Component {
 public:
  // Takes a pile from the pile pool the first time; the amount is not used.
  void CreateCurrency(int amount);

  Cage_Communicator* _CageCommunicator = nullptr;
  Pile_Of_Cash* pile_Of_Cash = nullptr;
};
