// Walkable ground marker: registers with the navigation system while enabled.
#include "Engine/Navigation/NavMesh_Surface.h"

#include "Engine/Navigation/NavigationSystem.h"
#include "Engine/Reflect/Registry.h"

// Joins the navigation system's walkable surfaces while enabled and supplies its box on request.
// The box is put together from the current transform, centre and size at each call, with nothing
// kept between calls.
NavMeshBox NavMesh_Surface::WorldBox() const {
  return NavMeshBox{transform()->localToWorld(), centre, size};
}

void NavMesh_Surface::OnEnable() {
  system_ = &world()->Service<NavigationSystem>();
  system_->AddSurface(this);
}

void NavMesh_Surface::OnDisable() {
  if (system_) system_->RemoveSurface(this);
  system_ = nullptr;
}

WK_REGISTER(NavMesh_Surface, Component) {
  t.Field("size", &NavMesh_Surface::size);
  t.Field("centre", &NavMesh_Surface::centre);
}
