// One step of the tutorial, authored in the scene.
#pragma once

#include <string>
#include <vector>

class Animal_Data_ScriptableObject;
class Environment_Cash_Counter;
class GameObject;
class Integer_ScriptableObject;
class Locked_Handler;

// A task that comes before a step's own one, with its own message, guide target and marker.
// It is done once the game is in the state it names; the step shows its first task that is not
// done (a later one done counts the earlier ones as done), so a restart resumes at the right one.
struct Tutorial_Stage {
  GameObject* Target = nullptr;
  GameObject* Arrow = nullptr;
  std::string Message;
  Environment_Cash_Counter* UntilCounterEmpty = nullptr;  // done when it holds no cash to collect
  Locked_Handler* UntilUnlocked = nullptr;                // done when this lock is open
};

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
  // Tasks shown before the step's own (Target, Arrow, Message); while one is not done the
  // step's events do not complete the step.
  std::vector<Tutorial_Stage> Stages;
  // Other objects whose event does the step's task as well as Target's (any tree felled): the
  // one standing nearest the keeper when the step shows is pointed at, Target among them, and
  // the step's marker moves over it; a gone Target (felled already) is stood in for.
  std::vector<GameObject*> Alternatives;
  // A step about catching this kind of animal: its event counts only while the keeper carries
  // one (netting a deer does not catch a rabbit), and it is done at once when reached, or
  // resumed, with one carried.
  Animal_Data_ScriptableObject* UntilCarrying = nullptr;
  // A step that needs one of these carried (handing it over): while the keeper carries none,
  // the tutorial is back at the step before, which gets one.
  Animal_Data_ScriptableObject* WhileCarrying = nullptr;
};
