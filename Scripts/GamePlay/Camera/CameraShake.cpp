// CameraShake.
#include "GamePlay/Camera/CameraShake.h"

#include "Engine/Core/World.h"
#include "Engine/Reflect/Registry.h"
#include "Static_Events.h"

// Shakes the camera by placing it at random offsets around its resting local position, which is
// recorded in `Start`. The shared camera event starts a shake, `Update` plays it frame by frame,
// and the end puts the camera back exactly.
WK_REGISTER(CameraShake, Component) { t.Operation("TriggerTestShake", &CameraShake::TriggerTestShake); }

void CameraShake::OnEnable() { Static_Events::Camera_Events.Shake.Add(this, &CameraShake::TriggerTestShake); }
void CameraShake::OnDisable() { Static_Events::Camera_Events.Shake.Remove(this, &CameraShake::TriggerTestShake); }
void CameraShake::Start() { originalPosition = transform()->localPosition(); }

void CameraShake::ShakeCamera(float duration, float magnitude) {
  // Starts again from rest; a new shake replaces a running one and the two do not add up.
  transform()->SetLocalPosition(originalPosition);
  currentShakeDuration = duration;
  currentShakeMagnitude = magnitude;
  elapsedTime = 0;
  isShaking = true;
}

void CameraShake::Update() {
  if (!isShaking) return;
  if (elapsedTime < currentShakeDuration) {
    const float r1 = Random::Range(-1.0f, 1.0f);
    const float r2 = Random::Range(-1.0f, 1.0f);
    // Offsets are taken from the resting position, not the current one, so they cannot pile up
    // into a drift. A magnitude of 0.05 moves x and y by at most 0.05 each; z stays.
    transform()->SetLocalPosition(originalPosition + Vec3(r1 * currentShakeMagnitude, r2 * currentShakeMagnitude, 0));
    elapsedTime += Time::deltaTime();
  } else {
    transform()->SetLocalPosition(originalPosition);
    isShaking = false;
  }
}
