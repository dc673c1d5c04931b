// Touch_Detector_Manager.
#include "GamePlay/Touch_Detector_Manager.h"

#include "Engine/Input/Input.h"
#include "Engine/Physics/Collider.h"
#include "Engine/Reflect/Registry.h"
#include "Engine/Render/Camera.h"
#include "GamePlay/UI/Upgrade/Upgrade_Panel_Button_Info.h"
#include "Static_Events.h"
#include "Tags.h"

// Turns a press on the screen into a click on an upgrade panel in the 3D world, through a camera
// ray, a physics raycast and a tag check.
WK_REGISTER(Touch_Detector_Manager, Component) {
  t.Field("mainCamera", &Touch_Detector_Manager::mainCamera);
  t.Field("detectableLayers", &Touch_Detector_Manager::detectableLayers);
}

void Touch_Detector_Manager::Start() {
  // A camera set in the scene wins over the one from the event hub.
  if (!mainCamera) mainCamera = Static_Events::Camera_Events.Get_Camera();
}

void Touch_Detector_Manager::Update() {
  // Reacts on the frame the press begins, so holding it down does not click again.
  const bool pressed = Input::GetMouseButtonDown(0) ||
                       (Input::touchCount() > 0 && Input::GetTouch(0).phase == TouchPhase::Began);
  if (!pressed || !mainCamera) return;
  const Vec2 point = Input::mousePresent() ? Input::mousePosition() : Input::GetTouch(0).position;
  ray = mainCamera->ScreenPointToRay(Vec3(point, 0));
  if (!Physics::Raycast(ray, Physics::kInfinity, detectableLayers, &hitInfo, true)) return;
  GameObject* hit = hitInfo.collider ? hitInfo.collider->gameObject() : nullptr;
  // Just the one returned hit is examined; if it lacks the tag, the tap does nothing.
  if (!hit || !hit->CompareTag(Tags::Upgrade_Panel)) return;
  if (auto* button = hit->GetComponent<Upgrade_Panel_Button_Info>()) button->Button_Click();
}
