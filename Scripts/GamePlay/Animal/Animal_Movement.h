// Roaming on the navigation mesh: the animal walks (or runs) to the most remote free waypoint,
// picks the next one on arrival, pauses for a second when hit and stops for good at death.
// While it heads for a waypoint that waypoint is marked Occupied, so the herd spreads out.
#pragma once

#include <functional>

#include "Engine/Core/Math.h"
#include "GamePlay/Timer_Update.h"

class NavMesh_Agent;
class Path_Info;
class Animal_Communicator;
class Animal_Waypoint_Manager;

class Animal_Movement : public Timer_Update {
 public:
  void Update() override;
  void Timer_Complete() override;
  void OnEnable() override;
  virtual void ResetMe();
  virtual void Run(bool Running);
  virtual void Animal_Behaviour_After_Destrination();
  virtual void Hit();
  virtual void Death();

  // Starts the walk to the next waypoint unless one is set already (or the agent is off).
  void FindTarget(bool Running);
  void Stop();
  void SetSpeedFactor(float speedFactor);
  void UpdateSpeed();
  bool AgentActive() const;

  NavMesh_Agent* _NavMeshAgent = nullptr;
  Path_Info* _Target = nullptr;
  Path_Info* _LastTarget = nullptr;
  Animal_Communicator* _AnimalCommunicator = nullptr;
  float minimumDistance = 1;
  bool _Running = false;
  std::function<void()> _CompleteCallback;
  Animal_Waypoint_Manager* _Animal_Waypoint_Manager = nullptr;
  Vec3 currentPos{0, 0, 0};
  Vec3 targetPos{0, 0, 0};

 protected:
  bool IsDead() const;
};
