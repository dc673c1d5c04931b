// Camera_Manager.
#include "GamePlay/Camera/Camera_Manager.h"

#include "Engine/Reflect/Registry.h"
#include "Engine/Render/Camera.h"
#include "GamePlay/Camera/CameraFollow.h"
#include "GamePlay/Generic_Trigger_Enter.h"
#include "Static_Events.h"
#include "Tags.h"

// Answers requests for the camera and its follow component through the shared camera events, and
// changes the follow height from a trigger zone. Entering the zone eases to `_Forest_Offset` and
// leaving it to `_Zoo_Offset`, through `SetOffSet`. Handlers are attached only while the component
// is enabled.
WK_REGISTER(Camera_Manager, Component) {
  t.Field("_CameraFollow", &Camera_Manager::_CameraFollow);
  t.Field("_Camera", &Camera_Manager::_Camera);
  t.Field("_TriggerEnter", &Camera_Manager::_TriggerEnter);
  t.Field("_Forest_Offset", &Camera_Manager::_Forest_Offset);
  t.Field("_Zoo_Offset", &Camera_Manager::_Zoo_Offset);
}

void Camera_Manager::OnEnable() {
  Static_Events::Camera_Events.Get_Camera.Add(this, &Camera_Manager::GetCamera);
  Static_Events::Camera_Events.Get_CameraFollow.Add(this, &Camera_Manager::GetCameraFollow);
  if (_TriggerEnter) {
    _TriggerEnter->Trigger_Enter_Event.Add(this, &Camera_Manager::_OnForestTriggerEnter);
    _TriggerEnter->Trigger_Exit_Event.Add(this, &Camera_Manager::_OnCageTriggerEnter);
  }
}

// Mirrors `OnEnable` pair by pair. `_TriggerEnter` should not be swapped while enabled, since the
// handlers would then be removed from a different trigger than the one they were added to.
void Camera_Manager::OnDisable() {
  Static_Events::Camera_Events.Get_Camera.Remove(this, &Camera_Manager::GetCamera);
  Static_Events::Camera_Events.Get_CameraFollow.Remove(this, &Camera_Manager::GetCameraFollow);
  if (_TriggerEnter) {
    _TriggerEnter->Trigger_Enter_Event.Remove(this, &Camera_Manager::_OnForestTriggerEnter);
    _TriggerEnter->Trigger_Exit_Event.Remove(this, &Camera_Manager::_OnCageTriggerEnter);
  }
}

// The tag check keeps animals and other colliders that cross the boundary from moving the camera.
void Camera_Manager::_OnForestTriggerEnter(GameObject* other) {
  if (other && other->CompareTag(Tags::Character_Detection) && _CameraFollow) _CameraFollow->SetOffSet(_Forest_Offset);
}

// Bound to the trigger's exit event, despite its name: it runs when the detection collider leaves
// the zone.
void Camera_Manager::_OnCageTriggerEnter(GameObject* other) {
  if (other && other->CompareTag(Tags::Character_Detection) && _CameraFollow) _CameraFollow->SetOffSet(_Zoo_Offset);
}
