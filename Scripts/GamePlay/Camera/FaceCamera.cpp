// FaceCamera.
#include "GamePlay/Camera/FaceCamera.h"

#include "Engine/Reflect/Registry.h"
#include "Engine/Render/Camera.h"
#include "Static_Events.h"

WK_REGISTER(FaceCamera, Component) {}

void FaceCamera::Start() { mainCamera = Static_Events::Camera_Events.Get_Camera(); }

void FaceCamera::Update() {
  if (mainCamera) transform()->LookAt(mainCamera->transform()->position());
}
