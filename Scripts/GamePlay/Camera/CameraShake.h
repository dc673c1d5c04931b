// A short random shake of the camera's local position (the keeper was hurt).
#pragma once

#include "Engine/Core/Component.h"
#include "Engine/Core/Math.h"

class CameraShake : public Component {
 public:
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void Update() override;

  void ShakeCamera(float duration, float magnitude);
  void TriggerTestShake() { ShakeCamera(0.25f, 0.05f); }

  Vec3 originalPosition{0, 0, 0};
  float currentShakeDuration = 0;
  float currentShakeMagnitude = 0;
  float elapsedTime = 0;
  bool isShaking = false;
};
