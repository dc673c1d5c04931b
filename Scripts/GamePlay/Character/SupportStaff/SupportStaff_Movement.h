// Walks a support staff member along an optional route of waypoints, like a customer but
// simpler: every point in order, no queue claims, a 1.5 m arrival radius. Nothing in the game
// starts a route, so a staff member normally stays where the scene places it.
#pragma once

#include <functional>
#include <vector>

#include "Engine/Core/Component.h"
#include "Engine/Core/Math.h"

class NavMesh_Agent;
class Path_Info;
class SupportStaff_Communicator;

class SupportStaff_Movement : public Component {
 public:
  void Awake() override;
  void OnDisable() override;
  virtual void ResetMe();
  virtual void InitializeAgent(const std::vector<Path_Info*>& m_waypoints, GameObject* Target,
                               std::function<void()> m_CompleteFunc, const Vec3& DefaultPosition);
  void Update() override;

  void PauseMovement(bool parmanent);
  void ResumeMovement();
  void ReleaseWayPoint();
  bool MyWayPoint() const;
  static bool CheckBusy(const Path_Info* path_Info);
  bool CheckWayypoint() const { return true; }

  NavMesh_Agent* agent = nullptr;
  std::vector<Path_Info*> waypoints;
  int _WayPointLength = 0;
  int currentWaypointIndex = 0;
  bool isMoving = true;
  float nextPathUpdateTime = 0;
  float pathUpdateDelay = 0.2f;
  SupportStaff_Communicator* _SupportStaffCommunicator = nullptr;
  Vec3 _ComparePosition{0, 0, 0};
  Vec3 _TempPosition{0, 0, 0};
  GameObject* _Target = nullptr;
  std::function<void()> CompleteFunc;
  float _distance = 1.5f;
  Vec3 _TargetLocation{0, -225, 0};

 private:
  Path_Info* CurrentWaypoint() const;
};
