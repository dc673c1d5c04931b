// Pools the cash piles and serves Currency.Cash.PileOfCash while enabled: Get_PileOfCash hands
// out an active pile, Release takes one back.
#pragma once

#include "Engine/Core/Component.h"

class Pile_Of_Cash;
class Pooling_Objects_Manager;

class Pile_Of_Cash_Manager : public Component {
 public:
  void OnEnable() override;
  void OnDisable() override;

  Pile_Of_Cash* Get_PileOfCash();
  void Release(Pile_Of_Cash* pile);

  Pooling_Objects_Manager* pooling_Objects_Manager = nullptr;
};
