// Joystick walking and turning of the keeper, relative to the camera, with gravity, and the
// look-at mode the gun uses to face its target. Reports standing and walking every frame.
#pragma once

#include <functional>

#include "Engine/Core/Component.h"
#include "Engine/Core/Math.h"
#include "Hub_Member.h"

class CharacterController;
class Joystick;
class Camera;
class Character_Communicator;

class Character_Movement : public Component {
 public:
  void Start() override;
  void Update() override;

  // Walking speed and turning range from an upgrade level out of `maximum` levels.
  void SetSpeed(int upgradevalue, int maximum);
  void Look_At(const Vec3& targetPosition, std::function<void()> onRotationComplete);
  void StopLookAt() { isLookAtActive = false; }
  bool IsLookAtActive() const { return isLookAtActive; }

  CharacterController* characterController = nullptr;
  Joystick* moveJoystick = nullptr;
  float moveSpeed = 5;
  float rotationSpeed = 10;
  float rotationLookAtSpeed = 10;
  Camera* mainCamera = nullptr;
  float gravity = -9.81f;
  Vec3 velocity{0, 0, 0};
  bool isLookAtActive = false;
  Vec3 lookAtTarget{0, 0, 0};
  std::function<void()> onRotationComplete;
  Notification<float> IdleEvent;
  Notification<float> MoveEvent;
  Character_Communicator* _CharacterCommunicator = nullptr;
  Vec2 _RotationVector{5, 12};

 private:
  void LookAtStep(float dt);
  void ApplyGravity(float dt);
  void FallMove(float dt);
};
