// The scene's navigation settings: the mesh build values (NavMeshBuildSettings, authored field
// by field) and the crowd's limits. One per scene; without one the defaults apply.
#pragma once

#include "Engine/Core/Component.h"
#include "Engine/Navigation/NavMeshBuilder.h"

class NavigationSystem;

// Component comes first, so the object's address is the component's (the loader relies on it).
class NavMesh_Settings : public Component, public NavMeshBuildSettings {
 public:
  float maxAgentRadius = 2.0f;           // agents wider than this are treated as this wide
  int agentCapacity = 128;               // crowd slots made at once; the crowd grows past it
  float destinationSearchRadius = 5.0f;  // how far off the mesh a destination may lie

  const NavMeshBuildSettings& buildSettings() const { return *this; }

  void OnEnable() override;
  void OnDisable() override;

 private:
  NavigationSystem* system_ = nullptr;
};
