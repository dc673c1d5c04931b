// Animal_Waypoint_Manager.
#include "GamePlay/Animal_Waypoint_Manager.h"

#include "Engine/Reflect/Registry.h"
#include "GamePlay/Environment Info/Path_Info.h"

// Picks the waypoint with the largest mean distance to the others. One overload weighs the whole
// list, the other leaves out a given waypoint and does not offer occupied ones as a choice. Both
// compare each pair, so the cost grows with the square of the list's length.
WK_REGISTER(Animal_Waypoint_Manager, Component) {
  t.Field("_Normal_Waypoints", &Animal_Waypoint_Manager::_Normal_Waypoints);
}

Path_Info* Animal_Waypoint_Manager::Get_Futhurest_NormalPoints() {
  const size_t n = _Normal_Waypoints.size();
  if (n < 2) return nullptr;
  Path_Info* best = nullptr;
  float bestScore = 0;
  for (size_t i = 0; i < n; ++i) {
    Path_Info* p = _Normal_Waypoints[i];
    if (!p) continue;
    const Vec3 at = p->transform()->position();
    float sum = 0;
    for (size_t j = 0; j < n; ++j)
      if (j != i && _Normal_Waypoints[j])
        sum += glm::distance(at, _Normal_Waypoints[j]->transform()->position());
    // Empty entries add no distance but still count in n - 1; the divisor is the same for each
    // candidate, so the ranking holds. Points at 0, 1 and 10 on a line score 5.5, 5 and 9.5, and
    // the last wins.
    const float score = sum / static_cast<float>(n - 1);
    if (score > bestScore) {  // strictly greater: the earliest of equal scores wins
      bestScore = score;
      best = p;
    }
  }
  return best;
}

Path_Info* Animal_Waypoint_Manager::Get_Futhurest_NormalPoints(Path_Info* path_) {
  Path_Info* best = nullptr;
  float bestScore = 0;
  for (Path_Info* p : _Normal_Waypoints) {
    if (!p || p == path_ || p->IsOccupied()) continue;
    const Vec3 at = p->transform()->position();
    float sum = 0;
    int count = 0;
    for (Path_Info* q : _Normal_Waypoints) {
      if (!q || q == p || q == path_) continue;
      sum += glm::distance(at, q->transform()->position());
      ++count;
    }
    // The check avoids a division by zero. A score of 0 never beats the starting 0, so a candidate
    // with nothing to be measured against is not chosen.
    const float score = count > 0 ? sum / static_cast<float>(count) : 0.0f;
    if (score > bestScore) {
      bestScore = score;
      best = p;
    }
  }
  return best;
}
