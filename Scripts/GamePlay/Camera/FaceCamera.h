// Turns an in-world label towards the gameplay camera. By default its forward axis points at the
// camera (the animals' health bars); with alignWithView it takes the camera's own rotation, so
// its x runs to the right of the screen, y up the screen and z away from the viewer whatever way
// its parent faces: price tags, cage signs and upgrade boards read the same in a cage turned round.
#pragma once

#include "Engine/Core/Component.h"

class Camera;

class FaceCamera : public Component {
 public:
  void Start() override;
  void Update() override;

  bool alignWithView = false;
  Camera* mainCamera = nullptr;
};
