// Leads a new player through the first tasks, one step at a time: a dialogue shows the task,
// the keeper's guide arrow points at its target, markers and scene objects are shown or hidden.
// A step ends when the game reports a matching event (a tree felled, a lock bought open, an
// animal picked up or put into a cage, the cash counter serving); the next step is saved at
// once and shown after its delay. Once every step is done the tutorial never shows again.
#pragma once

#include <vector>

#include "GamePlay/Timer_Update.h"
#include "GamePlay/Tutorial_Manager/Tutorial_Data.h"

class Animal_Data_ScriptableObject;
class AudioSource;
class CameraFollow;
class Character_Communicator;
class Door_System_Manager;
class GameSetting_ScriptableObject;
class Integer_ScriptableObject;
class Text;
class Tutorial_Marker_Pointer;

class Tutorial_Manager : public Timer_Update {
 public:
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  // Counts down the delay; after animals were handed over, checks that a step that needs one
  // carried still has it.
  void Update() override;
  // The delay before the current step's display is over.
  void Timer_Complete() override;

  // Whether every step is done (the saved step is past the last one).
  bool max();
  // Shows or hides the scene objects the saved step `T` calls for.
  void DeactivateObjects(int T);
  // Shows the current step's dialogue and marker.
  void UpdateUI();
  // Something was fulfilled by `obj`: completes the current step when `obj` fits it.
  void UnLocked(GameObject* obj);
  // An animal was set up: the first suitable one gets the animal marker.
  void AnimalSpawn(GameObject* animal);
  // Whether `obj` may not complete the current step.
  bool AvoidWrongMove(GameObject* obj);
  // The cash balance changed: a task waiting for the counter's cash to be collected may be done.
  void CashUpdated(double balance);
  // Animals were handed over: the keeper may no longer carry what the current step needs.
  void AnimalsHandedOver(int count, Animal_Data_ScriptableObject* animal);

  Character_Communicator* _Player = nullptr;
  std::vector<Tutorial_Data> Targets;
  GameObject* _Dialogue = nullptr;
  Text* _Text = nullptr;
  GameObject* _AnimalArrowPrefab = nullptr;  // template of the marker over the first animal
  GameObject* AnimalArrow = nullptr;
  // The kind of animal the hunting step asks for: its first one set up gets the animal marker.
  // Without it, the animal whose data Id is 1 does.
  Animal_Data_ScriptableObject* _MarkedAnimal = nullptr;
  bool _Enabled = false;
  Integer_ScriptableObject* _AnimalGrab = nullptr;
  Integer_ScriptableObject* _PutInCage = nullptr;
  Integer_ScriptableObject* _SellRabbits = nullptr;
  bool IggnoreEventOfSpawn = false;
  bool TempStop = false;
  GameSetting_ScriptableObject* _GameSetting = nullptr;
  AudioSource* _AudioSource = nullptr;
  GameObject* _FirstTree = nullptr;
  GameObject* _CashCounter = nullptr;
  Door_System_Manager* _DoorSystem = nullptr;
  GameObject* _RabbitCage = nullptr;
  GameObject* _ZebraCage = nullptr;
  GameObject* _CasherArrow = nullptr;
  CameraFollow* _CameraFollow = nullptr;
  Tutorial_Marker_Pointer* _Pointer = nullptr;  // optional: keeps the shown marker in view

  // The step the player is on (the saved step, never below 0).
  int CurrentStep() const;
  // What the guide arrow was last told to point at (none: hidden).
  GameObject* GuideTarget() const { return _GuideTarget; }
  // The task of the current step before its own that is shown, or none (the step's own).
  const Tutorial_Stage* CurrentStage() const;
  // What the current task's guide arrow and marker are about.
  GameObject* TaskTarget() const;

 private:
  void SetGuideTarget(GameObject* target);
  void SetDoorLocked(bool locked);
  void RemoveHandlers();
  void HideMarkers();
  void RefreshStage();
  // Does what step a's completion does and moves on to the next step (shown after its delay).
  void CompleteStep();
  // Moves the saved step to what the keeper's carried animals call for, without showing
  // anything: on past a catching step whose animal is carried, back from a step that needs one
  // that is not.
  void SettleCarried();
  // The current step needs a carried animal that is gone: back to the step before, shown now.
  void BackForCarried();
  void AddSpawnHandler();
  void HoldShows();
  // The animal marker goes onto `animal` (made the first time).
  void RideOn(GameObject* animal);
  // The animal marker moves to an animal of its kind clearly nearer the keeper than its own.
  void RideNearestQuarry();
  static bool Carries(const Animal_Data_ScriptableObject* animal);
  static bool StageDone(const Tutorial_Stage& stage);
  // The index of the first task of `step` that is not done (its stage count: the step's own).
  static int FirstOpenStage(const Tutorial_Data& step);

  GameObject* _GuideTarget = nullptr;
  int _Stage = 0;  // of the current step, as last worked out
  // What this component put on the hub, so that it takes off exactly that.
  bool _HandlersAdded = false;
  bool _SpawnHandlerAdded = false;
  bool _CheckCarried = false;        // animals were handed over since the last frame
  std::vector<GameObject*> _Quarry;  // animals of the marked kind set up so far
  float _QuarryCheck = 0;
};
