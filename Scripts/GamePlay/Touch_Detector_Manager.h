// Lets the player press upgrade panels standing in the 3D world: a tap casts a ray from the
// camera and presses the upgrade panel it hits.
#pragma once

#include <cstdint>

#include "Engine/Core/Component.h"
#include "Engine/Physics/Physics.h"

class Camera;

class Touch_Detector_Manager : public Component {
 public:
  void Start() override;
  void Update() override;

  Camera* mainCamera = nullptr;
  uint32_t detectableLayers = 0xffffffffu;
  RaycastHit hitInfo;
  Ray ray;
};
