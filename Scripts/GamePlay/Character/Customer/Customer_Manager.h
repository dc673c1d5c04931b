// Keeps the park's visitors coming: once customers are allowed (a cage or the customer gate was
// opened), it brings one from a random pool along a random arrival path every 0.1 to 3.5 s,
// up to _Max in the park at once. Serves the Customer group of the event hub.
#pragma once

#include <vector>

#include "Engine/Core/Component.h"
#include "GamePlay/Environment Info/Path_Info.h"

class Pooling_Objects_Manager;

class Customer_Manager : public Component {
 public:
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  // A customer left the park: back to its pool.
  virtual void RemoveCustomer(GameObject* customer, Pooling_Objects_Manager* pool);
  virtual void ActivateCustomer() { _AllowCustomer = true; }
  // Brings one customer now; none when there is no pool or no path.
  GameObject* BringCustomer(GameObject* target);

  std::vector<Pooling_Objects_Manager*> _Customer_Pooling_Objects;
  float _timer = 0;
  std::vector<DoublePath_Info> _Path_Info;
  int _Max = 12;
  int _Count = 0;
  bool _AllowCustomer = false;
};
