// The waypoints wild animals of one species roam between. An animal always heads for the most
// remote waypoint: the one whose mean distance to the others is largest, so the herd keeps
// crossing the whole area instead of shuffling between neighbours.
#pragma once

#include <vector>

#include "Engine/Core/Component.h"

class Path_Info;

class Animal_Waypoint_Manager : public Component {
 public:
  // The most remote waypoint of the whole list, free or not; none for fewer than two.
  Path_Info* Get_Futhurest_NormalPoints();
  // The most remote waypoint that is free and not `path_`, measured against every waypoint
  // but itself and `path_`; none when no candidate is left.
  Path_Info* Get_Futhurest_NormalPoints(Path_Info* path_);
  void Set_Normal_Waypoints(std::vector<Path_Info*> m_waypoints) {
    _Normal_Waypoints = std::move(m_waypoints);
  }
  const std::vector<Path_Info*>& Get_NormalWaypoint() const { return _Normal_Waypoints; }

  std::vector<Path_Info*> _Normal_Waypoints;
};
