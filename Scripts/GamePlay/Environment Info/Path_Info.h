// A waypoint walkers walk to and cages use as pet spots. It can be held by one user
// (Occupied), and a queue point admits one walker at a time, marked by its object's tag
// ("Busy" taken, "Untagged" free) so that walkers line up along a path.
#pragma once

#include <vector>

#include "Engine/Core/Component.h"

class Path_Info : public Component {
 public:
  bool IsOccupied() const { return Occupied; }
  bool LockSystemEnable() const { return _LockSystem; }
  void Adjust_Occupation(bool occupied) { Occupied = occupied; }
  // 1 while the point is free, else what its walker stored.
  float Get_MinimumDistance() const;
  void Set_MinimumDistance(float Minimum_Distance) { MinimumDistance = Minimum_Distance; }
  // Claim (true, walker, distance) or release (false, none, 1) a queue point.
  void Configure(bool MakeItBusy, GameObject* Customer, float distance);

  bool Occupied = false;
  bool _LockSystem = false;
  float MinimumDistance = 1;
  GameObject* CurrentCustomer = nullptr;
};

// One path: waypoints in walking order. Arrays of these hold alternative paths.
struct DoublePath_Info {
  std::vector<Path_Info*> path_Infos;
};
