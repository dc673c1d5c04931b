// Marks a solid obstacle that the navigation mesh is carved around: a box in this object's
// space (default 1 m cube standing on the object's origin). Obstacles are read when the mesh is
// built; enabling or disabling one rebuilds the mesh, moving one does not until the next build.
#pragma once

#include "Engine/Core/Component.h"
#include "Engine/Navigation/NavMeshBuilder.h"

class NavigationSystem;

class NavMesh_Obstacle : public Component {
 public:
  Vec3 size{1, 1, 1};
  Vec3 centre{0, 0.5f, 0};

  NavMeshBox WorldBox() const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  NavigationSystem* system_ = nullptr;
};
