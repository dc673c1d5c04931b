// One step of the tutorial, authored in the scene.
#pragma once

#include <string>
#include <vector>

class GameObject;
class Integer_ScriptableObject;

struct Tutorial_Data {
  GameObject* Target = nullptr;  // what the guide arrow points at during the step
  GameObject* Arrow = nullptr;   // optional marker shown during the step
  std::string Message;
  float Delay = 0;  // seconds between the previous step's completion and this step's display
  Integer_ScriptableObject* CurrentTask = nullptr;
  std::vector<GameObject*> ObjsToHide;  // hidden when the step is reached and when it is done
  std::vector<GameObject*> ObjsToShow;  // shown when the step is displayed after its delay
  bool PlayCameraAnimation = false;
  GameObject* CameraTarget = nullptr;
};
