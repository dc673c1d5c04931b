// All cages of the park. For each arriving customer it picks, in a fresh random order, an open
// cage with pets, else any open cage, else none.
#pragma once

#include <vector>

#include "Engine/Core/Component.h"

class Cage_Communicator;

class Cages_Manager : public Component {
 public:
  // Collects the cages on this object and the active objects below it, in hierarchy order.
  void Awake() override;
  Cage_Communicator* Get_AvailableCage();

  std::vector<Cage_Communicator*> Cages_List;
};
