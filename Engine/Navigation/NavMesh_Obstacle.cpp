// Carved obstacle marker: registers with the navigation system while enabled.
#include "Engine/Navigation/NavMesh_Obstacle.h"

#include "Engine/Navigation/NavigationSystem.h"
#include "Engine/Reflect/Registry.h"

// Joins the navigation system's obstacles while enabled and hands out its box on request. WorldBox
// reads the transform at each call, so the box reflects where the object is at that moment.
NavMeshBox NavMesh_Obstacle::WorldBox() const {
  return NavMeshBox{transform()->localToWorld(), centre, size};
}

void NavMesh_Obstacle::OnEnable() {
  system_ = &world()->Service<NavigationSystem>();
  system_->AddObstacle(this);
}

void NavMesh_Obstacle::OnDisable() {
  if (system_) system_->RemoveObstacle(this);
  system_ = nullptr;
}

WK_REGISTER(NavMesh_Obstacle, Component) {
  t.Field("size", &NavMesh_Obstacle::size);
  t.Field("centre", &NavMesh_Obstacle::centre);
}
