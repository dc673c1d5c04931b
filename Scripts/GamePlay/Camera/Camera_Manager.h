// Publishes the gameplay camera and its follow component, and switches the camera height
// when the keeper crosses the wild-area boundary.
#pragma once

#include "Engine/Core/Component.h"

class CameraFollow;
class Camera;
class Generic_Trigger_Enter;

class Camera_Manager : public Component {
 public:
  void OnEnable() override;
  void OnDisable() override;

  Camera* GetCamera() { return _Camera; }
  CameraFollow* GetCameraFollow() { return _CameraFollow; }
  void _OnForestTriggerEnter(GameObject* other);
  void _OnCageTriggerEnter(GameObject* other);

  CameraFollow* _CameraFollow = nullptr;
  Camera* _Camera = nullptr;
  Generic_Trigger_Enter* _TriggerEnter = nullptr;
  float _Forest_Offset = 45;
  float _Zoo_Offset = 32.5f;
};
