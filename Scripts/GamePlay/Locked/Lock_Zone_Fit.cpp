// Lock_Zone_Fit.
#include "GamePlay/Locked/Lock_Zone_Fit.h"

#include <cmath>

#include "Engine/Physics/BoxCollider.h"
#include "Engine/Reflect/Registry.h"
#include "Engine/Render/Camera.h"
#include "Static_Events.h"

WK_REGISTER(Lock_Zone_Fit, Component) {
  t.Field("nearReach", &Lock_Zone_Fit::nearReach);
}

void Lock_Zone_Fit::Start() {
  auto* box = GetComponent<BoxCollider>();
  if (!box) return;
  // Towards the viewer along the ground: against the camera's view, on the world axis nearest it
  // (the gameplay camera looks along +z; without one the zone keeps to that).
  Vec3 view(0, 0, 1);
  if (Camera* camera = Static_Events::Camera_Events.Get_Camera()) view = camera->transform()->forward();
  Vec3 near(0, 0, 0);
  if (std::abs(view.x) > std::abs(view.z))
    near.x = view.x > 0 ? -1.0f : 1.0f;
  else
    near.z = view.z > 0 ? -1.0f : 1.0f;
  transform()->SetRotation(Quat(1, 0, 0, 0));
  const Vec3 scale = transform()->lossyScale();
  const Vec3 reach = near * nearReach;
  box->size += Vec3(std::abs(reach.x) / scale.x, 0, std::abs(reach.z) / scale.z);
  box->center += Vec3(reach.x / scale.x, 0, reach.z / scale.z) * 0.5f;
}
