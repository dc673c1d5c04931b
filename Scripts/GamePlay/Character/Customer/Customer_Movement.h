// A customer's walk along a route of waypoints on the navigation mesh. Queue points on the route
// admit one walker each, so customers line up behind each other; at the last point the customer
// turns to its target (or to _TargetLocation) and the route's completion runs.
#pragma once

#include <functional>
#include <vector>

#include "Engine/Core/Component.h"
#include "Engine/Core/Math.h"

class Customer_Communicator;
class NavMesh_Agent;
class Path_Info;

class Customer_Movement : public Component {
 public:
  using CompleteFn = std::function<void(Customer_Communicator*)>;

  void Awake() override;
  void OnDisable() override;
  virtual void ResetMe();
  // Starts a route. When its last point is a queue point the route begins just behind the last
  // taken point (the whole queue when none is taken). `DefaultPosition` has no effect.
  virtual void InitializeAgent(const std::vector<Path_Info*>& m_waypoints, GameObject* Target,
                               CompleteFn m_CompleteFunc, const Vec3& DefaultPosition);
  void Update() override;

  // Stops the agent; a permanent pause also ends the route.
  void PauseMovement(bool parmanent);
  void ResumeMovement();
  // Frees the queue point being walked to.
  void ReleaseWayPoint();
  // Claims or waits for the current queue point; false while another walker holds it.
  bool CheckWayypoint();
  // The current point is not a queue point, or this customer holds it.
  bool MyWayPoint() const;
  static bool CheckBusy(const Path_Info* path_Info);
  Path_Info* CurrentWaypoint() const;

  NavMesh_Agent* agent = nullptr;
  std::vector<Path_Info*> waypoints;
  int _WayPointLength = 0;
  int currentWaypointIndex = 0;
  bool isMoving = true;
  float nextPathUpdateTime = 0;
  float pathUpdateDelay = 0.2f;
  Customer_Communicator* _CustomerCommunicator = nullptr;
  Vec3 _ComparePosition{0, 0, 0};
  Vec3 _TempPosition{0, 0, 0};
  GameObject* _Target = nullptr;
  CompleteFn CompleteFunc;
  float _distance = 0.25f;
  Vec3 _TargetLocation{0, -225, 0};
  bool _NextWait = false;

 private:
  void PlayAnimation(bool walk);
  void Arrive();
};
