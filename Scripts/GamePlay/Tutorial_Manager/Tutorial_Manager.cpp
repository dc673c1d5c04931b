// Tutorial_Manager: steps, their completion, dialogue, markers and objects by saved step.
#include "GamePlay/Tutorial_Manager/Tutorial_Manager.h"

#include <algorithm>

#include "Engine/Audio/AudioSource.h"
#include "Engine/Core/World.h"
#include "Engine/Reflect/Content.h"
#include "Engine/Reflect/Registry.h"
#include "Engine/Storage/SettingsStore.h"
#include "Engine/Tween/Tween.h"
#include "Engine/UI/Text.h"
#include "GameData/GameData.h"
#include "GamePlay/Animal/Animal_Communicator.h"
#include "GamePlay/Animal/Animal_Data_ScriptableObject.h"
#include "GamePlay/Camera/CameraFollow.h"
#include "GamePlay/Character/Character_Arrow_Handler.h"
#include "GamePlay/Character/Character_Communicator.h"
#include "GamePlay/Door_System_Manager.h"
#include "GamePlay/Environment Info/Environment_Cash_Counter.h"
#include "GamePlay/Locked/Locked_Handler.h"
#include "GamePlay/Tutorial_Manager/Tutorial_Marker_Pointer.h"
#include "GameSetting_ScriptableObject.h"
#include "Integer_ScriptableObject.h"
#include "Sound/Sounds_Data_ScriptableObject.h"
#include "Static_Events.h"
#include "Tags.h"

WK_REGISTER(Tutorial_Stage, void) {
  t.Field("Target", &Tutorial_Stage::Target);
  t.Field("Arrow", &Tutorial_Stage::Arrow);
  t.Field("Message", &Tutorial_Stage::Message);
  t.Field("UntilCounterEmpty", &Tutorial_Stage::UntilCounterEmpty);
  t.Field("UntilUnlocked", &Tutorial_Stage::UntilUnlocked);
}

WK_REGISTER(Tutorial_Data, void) {
  t.Field("Target", &Tutorial_Data::Target);
  t.Field("Arrow", &Tutorial_Data::Arrow);
  t.Field("Message", &Tutorial_Data::Message);
  t.Field("Delay", &Tutorial_Data::Delay);
  t.Field("CurrentTask", &Tutorial_Data::CurrentTask);
  t.Field("ObjsToHide", &Tutorial_Data::ObjsToHide);
  t.Field("ObjsToShow", &Tutorial_Data::ObjsToShow);
  t.Field("PlayCameraAnimation", &Tutorial_Data::PlayCameraAnimation);
  t.Field("CameraTarget", &Tutorial_Data::CameraTarget);
  t.Field("Stages", &Tutorial_Data::Stages);
  t.Field("Alternatives", &Tutorial_Data::Alternatives);
  t.Field("UntilCarrying", &Tutorial_Data::UntilCarrying);
  t.Field("WhileCarrying", &Tutorial_Data::WhileCarrying);
}

WK_REGISTER(Tutorial_Manager, Timer_Update) {
  t.Field("Targets", &Tutorial_Manager::Targets);
  t.Field("_Dialogue", &Tutorial_Manager::_Dialogue);
  t.Field("_Text", &Tutorial_Manager::_Text);
  t.Field("_AnimalArrowPrefab", &Tutorial_Manager::_AnimalArrowPrefab);
  t.Field("_MarkedAnimal", &Tutorial_Manager::_MarkedAnimal);
  t.Field("_AnimalGrab", &Tutorial_Manager::_AnimalGrab);
  t.Field("_PutInCage", &Tutorial_Manager::_PutInCage);
  t.Field("_SellRabbits", &Tutorial_Manager::_SellRabbits);
  t.Field("_GameSetting", &Tutorial_Manager::_GameSetting);
  t.Field("_AudioSource", &Tutorial_Manager::_AudioSource);
  t.Field("_FirstTree", &Tutorial_Manager::_FirstTree);
  t.Field("_CashCounter", &Tutorial_Manager::_CashCounter);
  t.Field("_DoorSystem", &Tutorial_Manager::_DoorSystem);
  t.Field("_RabbitCage", &Tutorial_Manager::_RabbitCage);
  t.Field("_ZebraCage", &Tutorial_Manager::_ZebraCage);
  t.Field("_CasherArrow", &Tutorial_Manager::_CasherArrow);
  t.Field("_Pointer", &Tutorial_Manager::_Pointer);
}

namespace {
constexpr int kLastAdvancingStep = 7;
constexpr int kLastSpawnStep = 3;  // the animal marker is wanted up to this saved step
constexpr int kSpawnStopStep = 4;  // completing this step ends the animal marker's watch
constexpr float kDialogueGrowTime = 0.5f;
constexpr float kStepCameraSmoothTime = 0.25f;
constexpr float kCameraWaitTime = 0.25f;
constexpr size_t kMaxQuarry = 64;           // animals of the marked kind kept track of
constexpr float kQuarryCheckTime = 0.5f;    // how often the marker looks for a nearer animal
constexpr float kQuarrySwitchShare = 0.5f;  // of the squared distance: about 70% as far  // how often a
                                            // waiting task looks whether the camera is back
const Vec3 kAnimalArrowPosition(0, 3.65f, 0.11f);
const Vec3 kAnimalArrowRotation(90, 0, 0);

void SetActiveIfAny(GameObject* o, bool on) {
  if (o) o->SetActive(on);
}
void SetActiveIfAny(const std::vector<GameObject*>& list, bool on) {
  for (GameObject* o : list) SetActiveIfAny(o, on);
}
bool NameContains(const GameObject* o, const char* word) {
  return o && o->name().find(word) != std::string::npos;
}
}  // namespace

int Tutorial_Manager::CurrentStep() const {
  // A negative saved value counts as step 0, so the casts to size_t used for indexing cannot wrap.
  // The std:: is needed because a plain max would find the member function.
  return std::max(0, GameData::Get_Tutorial());
}

bool Tutorial_Manager::max() {
  // The size is cast to int before the subtraction, so an empty list gives -1 and counts as
  // finished at step 0. With eight entries, step 7 is still open and step 8 is done.
  return CurrentStep() > static_cast<int>(Targets.size()) - 1;
}

void Tutorial_Manager::OnEnable() {
  if (max()) {
    _Enabled = false;
    return;
  }
  SettleCarried();
  if (max()) {
    _Enabled = false;
    return;
  }
  _Enabled = true;
  Static_Events::Locked.Unlocked.Add(this, &Tutorial_Manager::UnLocked);
  Static_Events::Tutorial.Complete.Add(this, &Tutorial_Manager::UnLocked);
  Static_Events::Tutorial.GetMax.Add(this, &Tutorial_Manager::max);
  Static_Events::Currency.Cash.CashUpdated.Add(this, &Tutorial_Manager::CashUpdated);
  Static_Events::Game_Play_Events.GamePlay_UI.Animal_Counter.CaptureUpdate.Add(
      this, &Tutorial_Manager::AnimalsHandedOver);
  _HandlersAdded = true;
  if (CurrentStep() <= kLastSpawnStep) AddSpawnHandler();
  _Quarry.reserve(kMaxQuarry);
}

void Tutorial_Manager::AddSpawnHandler() {
  if (_SpawnHandlerAdded || IggnoreEventOfSpawn) return;
  Static_Events::Tutorial.AnimalSpawn.Add(this, &Tutorial_Manager::AnimalSpawn);
  _SpawnHandlerAdded = true;
}

void Tutorial_Manager::OnDisable() {
  // Everything this component added comes off, also when the tutorial ended during this run:
  // a handler left on the hub would outlive the component.
  RemoveHandlers();
  if (_Dialogue) Tween::Pause(_Dialogue->transform());
}

void Tutorial_Manager::RemoveHandlers() {
  if (_HandlersAdded) {
    Static_Events::Locked.Unlocked.Remove(this, &Tutorial_Manager::UnLocked);
    Static_Events::Tutorial.Complete.Remove(this, &Tutorial_Manager::UnLocked);
    Static_Events::Tutorial.GetMax.Remove(this, &Tutorial_Manager::max);
    Static_Events::Currency.Cash.CashUpdated.Remove(this, &Tutorial_Manager::CashUpdated);
    Static_Events::Game_Play_Events.GamePlay_UI.Animal_Counter.CaptureUpdate.Remove(
        this, &Tutorial_Manager::AnimalsHandedOver);
    _HandlersAdded = false;
  }
  if (_SpawnHandlerAdded) {
    Static_Events::Tutorial.AnimalSpawn.Remove(this, &Tutorial_Manager::AnimalSpawn);
    _SpawnHandlerAdded = false;
  }
}

// Rebuilds from the saved step what UnLocked changed in earlier runs: completing step 1 hides the
// first tree and saves 2, completing step 2 opens the door and saves 3. Cages, counter and tree
// are only ever hidden here, otherwise they keep their scene state. For T = 3 the tree, cash
// counter and zebra cage are hidden, the door is open and _CasherArrow shows.
void Tutorial_Manager::DeactivateObjects(int T) {
  if (T < 2) {
    SetActiveIfAny(_RabbitCage, false);
    SetActiveIfAny(_CashCounter, false);
  } else {
    SetActiveIfAny(_FirstTree, false);
    if (T <= 3) SetActiveIfAny(_CashCounter, false);
  }
  if (T <= 2) {
    SetDoorLocked(true);
    SetActiveIfAny(_ZebraCage, false);
  } else {
    SetDoorLocked(false);
    if (T <= 6) SetActiveIfAny(_ZebraCage, false);
  }
  SetActiveIfAny(_CasherArrow, T < 5);
}

void Tutorial_Manager::Start() {
  _Player = Static_Events::Player.Get_Player();
  const int T = CurrentStep();
  DeactivateObjects(T);
  if (max()) {
    SetGuideTarget(nullptr);
    SetActiveIfAny(_FirstTree, false);
    return;
  }
  _Stage = FirstOpenStage(Targets[static_cast<size_t>(T)]);
  SetGuideTarget(TaskTarget());
  UpdateUI();
  Static_Events::Analytics.TutorialStart(T);
  _CameraFollow = Static_Events::Camera_Events.Get_CameraFollow();
  HoldShows();
}

void Tutorial_Manager::HoldShows() {
  // The player is asked to walk somewhere: the camera stays on the keeper until the task is done.
  if (_CameraFollow) _CameraFollow->HoldShows(true);
}

void Tutorial_Manager::UpdateUI() {
  if ((!_Enabled && !TempStop) || max()) return;
  HideMarkers();
  const Tutorial_Data& step = Targets[static_cast<size_t>(CurrentStep())];
  const Tutorial_Stage* stage = CurrentStage();
  if (_Text) _Text->SetText(stage ? stage->Message : step.Message);
  GameObject* marker = stage ? stage->Arrow : step.Arrow;
  GameObject* target = TaskTarget();
  if (marker && !stage && target && target != step.Target)  // a stand-in: the marker goes over it
    marker->transform()->SetPosition(target->transform()->position());
  SetActiveIfAny(marker, true);
  if (_Pointer) _Pointer->Show(marker, target);
  if (_Dialogue) {
    if (!_Dialogue->activeSelf()) _Dialogue->SetActive(true);
    Tween::Pause(_Dialogue->transform());
    _Dialogue->transform()->SetLocalScale(Vec3(0));
    Tween::DOScale(_Dialogue->transform(), 1.0f, kDialogueGrowTime).SetEase(Ease::OutBack);
  }
  if (AnimalArrow) {
    AnimalArrow->SetActive(step.CurrentTask && step.CurrentTask == _AnimalGrab);
    if (_Pointer && AnimalArrow->activeSelf() && !marker) _Pointer->Show(AnimalArrow, nullptr);
  }
}

void Tutorial_Manager::HideMarkers() {
  for (const Tutorial_Data& step : Targets) {
    SetActiveIfAny(step.Arrow, false);
    for (const Tutorial_Stage& stage : step.Stages) SetActiveIfAny(stage.Arrow, false);
  }
  if (_Pointer) _Pointer->Show(nullptr, nullptr);
}

bool Tutorial_Manager::StageDone(const Tutorial_Stage& stage) {
  if (stage.UntilUnlocked && !stage.UntilUnlocked->IsLocked()) return true;
  if (stage.UntilCounterEmpty && stage.UntilCounterEmpty->_SaveData.Cash <= 0) return true;
  return false;
}

int Tutorial_Manager::FirstOpenStage(const Tutorial_Data& step) {
  for (size_t i = step.Stages.size(); i > 0; --i)
    if (StageDone(step.Stages[i - 1])) return static_cast<int>(i);
  return 0;
}

const Tutorial_Stage* Tutorial_Manager::CurrentStage() const {
  if (CurrentStep() >= static_cast<int>(Targets.size())) return nullptr;
  const Tutorial_Data& step = Targets[static_cast<size_t>(CurrentStep())];
  return _Stage < static_cast<int>(step.Stages.size()) ? &step.Stages[static_cast<size_t>(_Stage)] : nullptr;
}

GameObject* Tutorial_Manager::TaskTarget() const {
  if (CurrentStep() >= static_cast<int>(Targets.size())) return nullptr;
  if (const Tutorial_Stage* stage = CurrentStage()) return stage->Target;
  const Tutorial_Data& step = Targets[static_cast<size_t>(CurrentStep())];
  const bool targetThere = step.Target && step.Target->activeInHierarchy();
  const Transform* keeper = _Player ? _Player->transform() : nullptr;
  if (!keeper) {
    if (targetThere) return step.Target;
    for (GameObject* alt : step.Alternatives)
      if (alt && alt->activeInHierarchy()) return alt;
    return step.Target;
  }
  // Any of them does the task: point at the one standing nearest the keeper (the tree next to
  // it, not one across the field).
  auto away = [keeper](const GameObject* o) {
    const Vec3 d = o->transform()->position() - keeper->position();
    return d.x * d.x + d.z * d.z;
  };
  GameObject* best = targetThere ? step.Target : nullptr;
  float bestAway = best ? away(best) : 0;
  for (GameObject* alt : step.Alternatives)
    if (alt && alt->activeInHierarchy() && (!best || away(alt) < bestAway)) {
      best = alt;
      bestAway = away(alt);
    }
  return best ? best : step.Target;
}

void Tutorial_Manager::RefreshStage() {
  const int n = FirstOpenStage(Targets[static_cast<size_t>(CurrentStep())]);
  if (n == _Stage) return;
  _Stage = n;
  if (TempStop) return;  // shown when the delay is over
  SetGuideTarget(TaskTarget());
  UpdateUI();
  if (_GameSetting && _GameSetting->SoundsData)
    _GameSetting->SoundsData->Play_TaskCompeleteSound(_AudioSource);
}

void Tutorial_Manager::CashUpdated(double) {
  if ((!_Enabled && !TempStop) || max() || !CurrentStage()) return;
  RefreshStage();
}

// True means refused. Step 0 accepts anything, even null; the later steps refuse null, because
// NameContains is false for it and step 4 tests for it. Most steps match a case-sensitive part of
// the object's name, so renaming scene objects such as "Locked" or "Cash Counter" can block the
// tutorial. Step 4 takes any object that is not tagged as the player.
bool Tutorial_Manager::AvoidWrongMove(GameObject* obj) {
  switch (CurrentStep()) {
    case 0:
      return false;
    case 1:
      return !NameContains(obj, "Tree");
    case 2:
      return !NameContains(obj, "Locked");
    case 3:
      return !NameContains(obj, "Character");
    case 4:
      return !obj || obj->CompareTag(Tags::Player);
    case 5:
      return !NameContains(obj, "Locked");
    case 6:
      return !NameContains(obj, "Cash Counter");
    case 7:
      return !NameContains(obj, "Locked");
    default:
      return true;
  }
}

void Tutorial_Manager::UnLocked(GameObject* obj) {
  if ((!_Enabled && !TempStop) || max()) return;
  // While a task before the step's own is open, the game's events move through those tasks;
  // the event that finishes the last of them (the lock bought open) does not also count for
  // the step's own task.
  if (CurrentStage()) {
    RefreshStage();
    return;
  }
  if (AvoidWrongMove(obj)) return;
  // Any animal picked up reports the catch; the step asks for one kind.
  const Tutorial_Data& step = Targets[static_cast<size_t>(CurrentStep())];
  if (step.UntilCarrying && !Carries(step.UntilCarrying)) return;
  CompleteStep();
}

void Tutorial_Manager::CompleteStep() {
  const int a = CurrentStep();
  SetActiveIfAny(Targets[static_cast<size_t>(a)].ObjsToHide, false);
  HideMarkers();  // the task is done: its marker goes at once
  Static_Events::Analytics.TutorialComplete(a);
  if (a <= kLastAdvancingStep) {
    {
      // The step and the progression counter move together, or not at all.
      SettingsStore::Batch batch(SettingsStore::Current());
      GameData::Set_Tutorial(a + 1);
      GameData::Set_Progression(a + 1);
    }
    if (a == 1) SetActiveIfAny(_FirstTree, false);
    if (a == 2) SetDoorLocked(false);
    if (a == kSpawnStopStep) {
      if (_SpawnHandlerAdded)
        Static_Events::Tutorial.AnimalSpawn.Remove(this, &Tutorial_Manager::AnimalSpawn);
      _SpawnHandlerAdded = false;
      IggnoreEventOfSpawn = true;
    }
  }
  SetGuideTarget(nullptr);
  TempStop = true;
  if (_Dialogue) {
    Tween::Pause(_Dialogue->transform());
    _Dialogue->transform()->SetLocalScale(Vec3(0));
  }
  // The task is done: a show of something opened meanwhile plays now, and the next task waits
  // until the camera is back on the keeper.
  const float show = _CameraFollow ? _CameraFollow->HoldShows(false) : 0.0f;
  if (max()) {
    _Enabled = false;
    TempStop = false;
  } else {
    const Tutorial_Data& next = Targets[static_cast<size_t>(CurrentStep())];
    _Stage = FirstOpenStage(next);
    SetTimer(std::max(next.Delay, show));
    SetActiveIfAny(next.ObjsToHide, false);
    Static_Events::Analytics.TutorialStart(CurrentStep());
  }
  if (_GameSetting && _GameSetting->SoundsData)
    _GameSetting->SoundsData->Play_TaskCompeleteSound(_AudioSource);
}

void Tutorial_Manager::Timer_Complete() {
  // A show of something opened took the camera meanwhile: the task is shown once the camera is
  // back on the keeper, not over the show or while it glides back.
  if (!max() && _CameraFollow && !_CameraFollow->OnKeeper()) {
    SetTimer(kCameraWaitTime);
    return;
  }
  TempStop = false;
  if (max()) return;
  const Tutorial_Data& step = Targets[static_cast<size_t>(CurrentStep())];
  _Stage = FirstOpenStage(step);
  SetGuideTarget(TaskTarget());
  UpdateUI();
  SetActiveIfAny(step.ObjsToShow, true);
  if (_CameraFollow && step.PlayCameraAnimation && step.CameraTarget)
    _CameraFollow->SetTargetAndReturnToDefault(step.CameraTarget->transform(), kStepCameraSmoothTime);
  HoldShows();
  // The animal was caught before its step came up (or its report fell in the delay).
  if (step.UntilCarrying && Carries(step.UntilCarrying)) CompleteStep();
}

void Tutorial_Manager::RideNearestQuarry() {
  if (!AnimalArrow || !AnimalArrow->activeSelf() || !_Player || TempStop) return;
  const Vec3 keeper = _Player->transform()->position();
  auto away = [&keeper](const GameObject* o) {
    const Vec3 d = o->transform()->position() - keeper;
    return d.x * d.x + d.z * d.z;
  };
  const Transform* parent = AnimalArrow->transform()->parent();
  GameObject* rider = parent ? parent->gameObject() : nullptr;
  const bool riderThere = rider && rider->activeInHierarchy();
  GameObject* best = riderThere ? rider : nullptr;
  // Another animal takes the marker only when it is clearly nearer, so the marker does not
  // flit between two animals at much the same distance.
  float bestAway = best ? away(best) * kQuarrySwitchShare : 0;
  for (GameObject* q : _Quarry)
    if (q != rider && q->activeInHierarchy() && (!best || away(q) < bestAway)) {
      best = q;
      bestAway = away(q);
    }
  if (best && best != rider) RideOn(best);
}

void Tutorial_Manager::Update() {
  Timer_Update::Update();
  if (AnimalArrow && (_QuarryCheck -= Time::deltaTime()) <= 0) {
    _QuarryCheck = kQuarryCheckTime;
    RideNearestQuarry();
  }
  if (!_CheckCarried) return;
  _CheckCarried = false;
  if ((!_Enabled && !TempStop) || max()) return;
  const Tutorial_Data& step = Targets[static_cast<size_t>(CurrentStep())];
  if (step.WhileCarrying && CurrentStep() > 0 && !Carries(step.WhileCarrying)) BackForCarried();
}

void Tutorial_Manager::AnimalsHandedOver(int, Animal_Data_ScriptableObject*) {
  // The cage reports its hand-over to the tutorial right after the count goes down: look once
  // that report had its turn, so the step it completes is not taken back first.
  _CheckCarried = true;
}

bool Tutorial_Manager::Carries(const Animal_Data_ScriptableObject* animal) {
  return animal && GameData::Get_Animal(animal->Id) > 0;
}

void Tutorial_Manager::SettleCarried() {
  // Authored steps could send each other back and forth: a bounded number of moves.
  for (size_t guard = 0; guard <= Targets.size() && !max(); ++guard) {
    const int a = CurrentStep();
    const Tutorial_Data& step = Targets[static_cast<size_t>(a)];
    if (step.WhileCarrying && a > 0 && !Carries(step.WhileCarrying)) {
      GameData::Set_Tutorial(a - 1);
    } else if (step.UntilCarrying && a <= kLastAdvancingStep && Carries(step.UntilCarrying)) {
      // The catch was made and the game ended before its report: the step is done.
      Static_Events::Analytics.TutorialComplete(a);
      SettingsStore::Batch batch(SettingsStore::Current());
      GameData::Set_Tutorial(a + 1);
      GameData::Set_Progression(a + 1);
    } else {
      break;
    }
  }
}

void Tutorial_Manager::BackForCarried() {
  const int back = CurrentStep() - 1;
  GameData::Set_Tutorial(back);
  StopTimer();
  TempStop = false;
  HideMarkers();
  if (back <= kLastSpawnStep) AddSpawnHandler();
  _Stage = FirstOpenStage(Targets[static_cast<size_t>(back)]);
  SetGuideTarget(TaskTarget());
  UpdateUI();
  HoldShows();
  Static_Events::Analytics.TutorialStart(back);
}

void Tutorial_Manager::AnimalSpawn(GameObject* animal) {
  if ((!_Enabled && !TempStop) || max() || !animal || !_AnimalArrowPrefab) return;
  const auto* communicator = animal->GetComponent<Animal_Communicator>();
  if (!communicator || !communicator->Pub_AnimalData) return;
  if (_MarkedAnimal ? communicator->Pub_AnimalData != _MarkedAnimal : communicator->Pub_AnimalData->Id != 1)
    return;
  // Pooled animals come back: each is kept once, so the list stays as small as the pool.
  if (std::find(_Quarry.begin(), _Quarry.end(), animal) == _Quarry.end() && _Quarry.size() < kMaxQuarry)
    _Quarry.push_back(animal);
  // A marker whose animal went back to its pool would wait unseen for that one animal's return:
  // the next suitable animal set up takes it over.
  if (AnimalArrow && AnimalArrow->transform()->parent() &&
      AnimalArrow->transform()->parent()->gameObject()->activeInHierarchy())
    return;
  RideOn(animal);
}

void Tutorial_Manager::RideOn(GameObject* animal) {
  if (AnimalArrow)
    AnimalArrow->transform()->SetParent(animal->transform(), false);
  else
    AnimalArrow = Instantiate(_AnimalArrowPrefab, animal->transform());
  if (!AnimalArrow) return;
  Transform* t = AnimalArrow->transform();
  t->SetLocalPosition(kAnimalArrowPosition);
  t->SetLocalRotation(Math::Euler(kAnimalArrowRotation));
  t->SetLocalScale(Vec3(1));
  const Tutorial_Data& step = Targets[static_cast<size_t>(CurrentStep())];
  AnimalArrow->SetActive(step.CurrentTask && step.CurrentTask == _AnimalGrab);
  if (_Pointer && AnimalArrow->activeSelf() && !TempStop) _Pointer->Show(AnimalArrow, nullptr);
}

void Tutorial_Manager::SetGuideTarget(GameObject* target) {
  // Remembered even without a player, so GuideTarget() still reports the last request.
  _GuideTarget = target;
  if (_Player && _Player->Pub_Character_Arrow_Handler)
    _Player->Pub_Character_Arrow_Handler->Set_Target(target);
}

void Tutorial_Manager::SetDoorLocked(bool locked) {
  if (_DoorSystem) _DoorSystem->Locked = locked;
}
