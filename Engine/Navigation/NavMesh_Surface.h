// Marks walkable ground for the navigation mesh: a box in this object's space whose upward
// faces become walkable where their slope allows. The default box is 10 x 1 x 10 m with its top
// face at the object's origin.
#pragma once

#include "Engine/Core/Component.h"
#include "Engine/Navigation/NavMeshBuilder.h"

class NavigationSystem;

class NavMesh_Surface : public Component {
 public:
  Vec3 size{10, 1, 10};
  Vec3 centre{0, -0.5f, 0};

  // The box in world space, as the mesh build takes it.
  NavMeshBox WorldBox() const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  NavigationSystem* system_ = nullptr;
};
