// A walker on the navigation mesh, backed by one DetourCrowd agent. Give it a destination and it
// steers there along the mesh, avoiding other agents; its object's transform follows the agent
// each frame (position on the mesh, turned about Y to face its motion at `angularSpeed`).
//
//   agent->speed = 3.5f;
//   if (!agent->SetDestination(point)) ...   // no mesh near `point`
//   agent->SetStopped(true);                 // halts at once, keeps the path
//   agent->SetStopped(false);                // carries on along it
//
// Enabling adds the agent at its transform, snapped to the mesh; disabling removes it from the
// crowd and forgets its path. Moving the transform from code teleports the agent (as Warp).
// The public fields may be changed at any time; they take effect on the next frame.
#pragma once

#include <cstdint>

#include "Engine/Core/Component.h"
#include "Engine/Core/Math.h"

class NavigationSystem;

enum class NavMeshPathStatus {
  Valid,    // the path reaches the destination
  Partial,  // the destination cannot be reached; the path ends as close to it as the mesh allows
  Invalid,  // no path: no destination, or no mesh near it
};

class NavMesh_Agent : public Component {
 public:
  float speed = 3.5f;             // top speed, m/s
  float acceleration = 8.0f;      // m/s^2, for speeding up and braking
  float angularSpeed = 120.0f;    // degrees per second the object turns to face its motion
  float stoppingDistance = 0.0f;  // halts this close to the destination
  float radius = 0.5f;
  float height = 2.0f;
  bool autoBraking = true;        // slows down in time to stop at the destination
  bool updateRotation = true;     // turn the object to face its motion
  // Steer away from agents near by while walking. Walkers that line up close together on
  // queue points turn it off, so that those already waiting do not push newcomers off theirs;
  // they still steer round others and are kept from standing inside them.
  bool separation = true;
  // Stands in the crowd for a character that something else moves (the keeper, walked by its
  // character controller): it follows its transform every frame and never moves it, and the
  // other agents steer round it and are pushed off it. It takes no destination.
  bool isObstacle = false;

  // Heads for the point of the mesh nearest to `target`. False when there is no mesh near it
  // (the path becomes Invalid and the agent keeps still) or the agent is not on the mesh.
  bool SetDestination(const Vec3& target);
  // Forgets the destination and stops steering.
  void ResetPath();
  // A stopped agent stands still but keeps its destination and path.
  bool isStopped() const { return isStopped_; }
  void SetStopped(bool stopped);
  void Stop() { SetStopped(true); }
  void Resume() { SetStopped(false); }
  // Moves the agent to the mesh point nearest `position` without walking; keeps the destination.
  bool Warp(const Vec3& position);

  NavMeshPathStatus pathStatus() const;
  bool hasPath() const;
  bool pathPending() const;
  // Along the path to its end; infinity while the path is being computed, 0 without a path.
  float remainingDistance() const;
  Vec3 velocity() const;
  // Where the agent is heading (the destination moved onto the mesh).
  Vec3 destination() const { return destination_; }
  // True while the agent stands on the mesh (in the crowd).
  bool isOnNavMesh() const { return crowdIndex_ >= 0; }
  // The agent's position followed by the corners of its path to the end, at most `max` points.
  int GetPathCorners(Vec3* out, int max) const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class NavigationSystem;

  NavigationSystem* system_ = nullptr;
  int crowdIndex_ = -1;           // slot in the crowd, -1 when off the mesh
  int listSlot_ = -1;             // slot in the system's agent list
  bool isStopped_ = false;
  bool hasDestination_ = false;
  bool arrived_ = false;          // within stoppingDistance: held still until a new destination
  bool destinationFailed_ = false;
  Vec3 requested_{0, 0, 0};
  Vec3 destination_{0, 0, 0};
  uint64_t targetRef_ = 0;
  Vec3 lastWritten_{0, 0, 0};     // position the system last wrote to the transform
  uint64_t lastVersion_ = 0;      // transform version after that write
  // Parameters as last handed to the crowd; a difference means the fields changed.
  float appliedSpeed_ = -1, appliedAccel_ = -1, appliedRadius_ = -1, appliedHeight_ = -1;
  uint8_t appliedFlags_ = 0;
};
