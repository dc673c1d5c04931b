// FaceCamera.
#include "GamePlay/Camera/FaceCamera.h"

#include "Engine/Reflect/Registry.h"
#include "Engine/Render/Camera.h"
#include "Static_Events.h"

// Turns its object each frame to look at the camera or to copy its rotation.
WK_REGISTER(FaceCamera, Component) {
  t.Field("alignWithView", &FaceCamera::alignWithView);
}

void FaceCamera::Start() {
  // Asked for once, so a camera that becomes available later is not picked up.
  mainCamera = Static_Events::Camera_Events.Get_Camera();
}

void FaceCamera::Update() {
  if (!mainCamera) return;
  if (alignWithView)
    transform()->SetRotation(mainCamera->transform()->rotation());
  else
    transform()->LookAt(mainCamera->transform()->position());
}
