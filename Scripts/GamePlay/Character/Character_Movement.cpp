// Character_Movement: camera-relative joystick walking, gravity and look-at turning.
#include "GamePlay/Character/Character_Movement.h"

#include "Engine/Core/World.h"
#include "Engine/Physics/CharacterController.h"
#include "Engine/Reflect/Registry.h"
#include "Engine/Render/Camera.h"
#include "Engine/UI/Joystick.h"
#include "GamePlay/Character/Character_AnimatorController.h"
#include "GamePlay/Character/Character_Communicator.h"
#include "GamePlay/Character/Player/Player_Data_ScriptableObject.h"
#include "GameSetting_ScriptableObject.h"
#include "Static_Events.h"

// Each frame Update takes one of three paths: nothing while input is stopped, a look-at step while
// that mode is active, or joystick walking. Walking and look-at share the vertical velocity, which
// ApplyGravity updates before the controller is moved. Listeners get a move or idle event on each
// joystick frame, and Look_At sends one idle event as it takes over. SetSpeed changes the walking
// speed and the turning range used by later frames.
WK_REGISTER(Character_Movement, Component) {
  t.Field("characterController", &Character_Movement::characterController);
  t.Field("moveSpeed", &Character_Movement::moveSpeed).Min(0);
  t.Field("rotationSpeed", &Character_Movement::rotationSpeed).Min(0);
  t.Field("rotationLookAtSpeed", &Character_Movement::rotationLookAtSpeed).Min(0);
  t.Field("mainCamera", &Character_Movement::mainCamera);
  t.Field("gravity", &Character_Movement::gravity);
  t.Field("_CharacterCommunicator", &Character_Movement::_CharacterCommunicator);
  t.Field("_RotationVector", &Character_Movement::_RotationVector);
}

namespace {

// Drops the height and normalises, so a tilted camera does not slow walking; a vector pointing
// almost straight up or down gives zero instead of a division by zero.
Vec3 Flat(const Vec3& v) {
  Vec3 f(v.x, 0, v.z);
  const float len = glm::length(f);
  return len > 0.00001f ? f / len : Vec3(0);
}

// Component-wise interpolation of quaternions, normalised, along the shorter arc.
Quat LerpRotation(const Quat& from, Quat to, float t) {
  // The factor is frame time times speed, which can pass 1 on a long frame and would overshoot the
  // target.
  t = Math::Clamp01(t);
  // A quaternion and its negative are the same rotation, so flipping the sign picks the shorter
  // way round.
  if (glm::dot(from, to) < 0) to = -to;
  const Quat q(from.w + (to.w - from.w) * t, from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t,
               from.z + (to.z - from.z) * t);
  return glm::normalize(q);
}

// Yaw measured from +Z towards +X: (0, 0, 1) gives 0 and (1, 0, 0) gives 90 degrees.
Quat Heading(const Vec3& d) { return glm::angleAxis(std::atan2(d.x, d.z), Vec3(0, 1, 0)); }

// Unsigned angle in degrees between two vectors, 0 when either is (almost) zero.
float Angle(const Vec3& a, const Vec3& b) {
  const float denom = std::sqrt(glm::dot(a, a) * glm::dot(b, b));
  if (denom < 1e-15f) return 0;
  // Rounding can push the cosine slightly past 1, where acos would return NaN.
  return std::acos(std::clamp(glm::dot(a, b) / denom, -1.0f, 1.0f)) * Math::Rad2Deg;
}

}  // namespace

void Character_Movement::Start() {
  mainCamera = Static_Events::Camera_Events.Get_Camera();
  if (_CharacterCommunicator && _CharacterCommunicator->Pub_AnimatorController) {
    _CharacterCommunicator->Pub_AnimatorController->Pub_Type = Character_AnimatorController::_Type::Normal;
    _CharacterCommunicator->Pub_AnimatorController->Change_AnimatorController();
  }
}

void Character_Movement::ApplyGravity(float dt) {
  // On the ground the fall speed is reset to a small downward value, so it does not build up and
  // the controller stays pressed to the floor. With gravity -9.81 and a 0.02 s frame, the result
  // is about -2.2.
  if (characterController && characterController->isGrounded()) velocity.y = -2;
  velocity.y += gravity * dt;
}

void Character_Movement::FallMove(float dt) {
  if (characterController) characterController->Move(velocity * dt);
}

void Character_Movement::Update() {
  const float dt = Time::deltaTime();
  if (_CharacterCommunicator && _CharacterCommunicator->Pub_GameSetting &&
      _CharacterCommunicator->Pub_GameSetting->Stop_Input)
    return;
  if (isLookAtActive) {
    LookAtStep(dt);
    return;
  }
  // Fetched on demand and kept, so a joystick that appears after Start is still picked up.
  if (!moveJoystick) moveJoystick = Static_Events::Game_Play_Events.GetJoyStick();
  const float h = moveJoystick ? moveJoystick->Horizontal() : 0.0f;
  const float v = moveJoystick ? moveJoystick->Vertical() : 0.0f;

  // Without a camera the stick moves the keeper along the world axes.
  Vec3 forward(0, 0, 1), right(1, 0, 0);
  if (mainCamera) {
    forward = Flat(mainCamera->transform()->forward());
    right = Flat(mainCamera->transform()->right());
  }
  ApplyGravity(dt);

  const Vec3 d = v * forward + h * right;
  const float m = glm::length(d);
  // Turning gets faster with stick deflection: with a range of 5 to 12, half deflection gives 8.5.
  // The value is recomputed here each joystick frame, so setting rotationSpeed directly has no
  // lasting effect.
  rotationSpeed = _RotationVector.x + std::min(m, 1.0f) * (_RotationVector.y - _RotationVector.x);
  // A deflection up to 0.1 counts as standing, so slight stick drift neither moves nor turns the
  // keeper.
  if (m > 0.1f) {
    transform()->SetRotation(LerpRotation(transform()->rotation(), Heading(d), dt * rotationSpeed));
    // The walk and the gravity fall go in one move: one set of sweeps a frame, and the
    // controller's velocity and ground contact describe the whole step.
    if (characterController) characterController->Move((d * moveSpeed + velocity) * dt);
    MoveEvent(m);
    Static_Events::Game_Play_Events.PlayerRunMovement(m);
  } else {
    IdleEvent(0);
    Static_Events::Game_Play_Events.PlayerIdleMovement();
    // The keeper still falls while standing.
    FallMove(dt);
  }
}

void Character_Movement::LookAtStep(float dt) {
  Vec3 f = lookAtTarget - transform()->position();
  f.y = 0;
  // Angle also returns 0 for a zero vector, so a target straight above or below the keeper
  // finishes at once.
  if (Angle(f, transform()->forward()) < 0.1f) {
    // Cleared before the callback, which therefore already sees the look-at as finished.
    isLookAtActive = false;
    if (onRotationComplete) onRotationComplete();
    return;
  }
  if (glm::length(f) > 0) {
    const Vec3 dir = glm::length(f) > 0.00001f ? glm::normalize(f) : f;
    transform()->SetRotation(LerpRotation(transform()->rotation(), Heading(dir), dt * rotationLookAtSpeed));
  }
  ApplyGravity(dt);
  FallMove(dt);
}

void Character_Movement::SetSpeed(int upgradevalue, int maximum) {
  // The cast comes before the division because integer division would give 0 for each level below
  // the maximum. A maximum of 0 means the minimum values.
  const float t = maximum == 0 ? 0.0f : Math::Clamp01(static_cast<float>(upgradevalue) / static_cast<float>(maximum));
  if (!_CharacterCommunicator || !_CharacterCommunicator->Pub_PlayerData) return;
  const Player_Data_ScriptableObject* data = _CharacterCommunicator->Pub_PlayerData;
  moveSpeed = data->MinMaxSpeed.x + t * (data->MinMaxSpeed.y - data->MinMaxSpeed.x);
  _RotationVector.x = data->MinMaxRotationX.x + t * (data->MinMaxRotationX.y - data->MinMaxRotationX.x);
  _RotationVector.y = data->MinMaxRotationY.x + t * (data->MinMaxRotationY.y - data->MinMaxRotationY.x);
}

// A new call replaces the target and callback of one still running, and the earlier callback is
// not called.
void Character_Movement::Look_At(const Vec3& targetPosition, std::function<void()> onRotationCompleteAction) {
  onRotationComplete = std::move(onRotationCompleteAction);
  isLookAtActive = true;
  lookAtTarget = targetPosition;
  // Update skips its own idle event in look-at mode, so without this the walking blend would stay
  // on while the keeper turns.
  IdleEvent(0);
  Static_Events::Game_Play_Events.PlayerIdleMovement();
}
