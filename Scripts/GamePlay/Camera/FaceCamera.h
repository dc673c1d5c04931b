// Turns an in-world label so that its forward axis points at the gameplay camera.
#pragma once

#include "Engine/Core/Component.h"

class Camera;

class FaceCamera : public Component {
 public:
  void Start() override;
  void Update() override;

  Camera* mainCamera = nullptr;
};
