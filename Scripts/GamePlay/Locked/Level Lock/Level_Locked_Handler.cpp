// Level_Locked_Handler: the level gate and its opening sequence.
#include "GamePlay/Locked/Level Lock/Level_Locked_Handler.h"

#include "Engine/Audio/AudioSource.h"
#include "Engine/Reflect/Registry.h"
#include "Engine/Tween/Tween.h"
#include "Engine/UI/Sprite.h"
#include "GameData/GameData.h"
#include "GamePlay/Camera/CameraFollow.h"
#include "GamePlay/Door_System_Manager.h"
#include "GamePlay/Locked/Level Lock/LevelLockUI.h"
#include "GameSetting_ScriptableObject.h"
#include "Sound/Sounds_Data_ScriptableObject.h"
#include "Static_Events.h"

// Keeps an area shut until the saved level reaches _UnlockLevel, then plays its opening once. The
// level event starts a timer in CheckAreaUnlock(); from there Timer_Complete() drives the show,
// using _RoundCount to tell which stage has ended and setting the timer for the next. A plain
// visit takes two completions, while one held by the tutorial adds polls and a full wait before
// the end. The doors open on a separate delayed call.
WK_REGISTER(Level_Locked_Handler, Timer_Update) {
  t.Field("_Doors", &Level_Locked_Handler::_Doors);
  t.Field("_UnlockObjects", &Level_Locked_Handler::_UnlockObjects);
  t.Field("_UnlockLevel", &Level_Locked_Handler::_UnlockLevel);
  t.Field("_LevelLockUI_List", &Level_Locked_Handler::_LevelLockUI_List);
  t.Field("_AudioSource", &Level_Locked_Handler::_AudioSource);
  t.Field("_GameSetting", &Level_Locked_Handler::_GameSetting);
  t.Field("_LevelUnLockSprite", &Level_Locked_Handler::_LevelUnLockSprite);
  t.Field("_Name", &Level_Locked_Handler::_Name);
  t.Field("_UnlockParticle", &Level_Locked_Handler::_UnlockParticle);
  // Timer_Complete() passes this same string to Invoke(), so the two spellings must match.
  t.Operation("DoorOpenIt", &Level_Locked_Handler::DoorOpenIt);
}

namespace {
constexpr float kGateCameraSmoothTime = 1.0f;
constexpr float kReachDelay = 1.5f;    // level-up to the camera's flight
constexpr float kSequenceTime = 5.0f;  // the camera's visit
constexpr float kDoorDelay = 3.0f;     // camera's flight to the doors opening
// The barriers start to shrink at 2 s and are gone at 2.5 s, before the doors open at 3 s. All of
// it has to fit into the 5 s visit, because the doors are closed when that ends.
constexpr float kBarrierDelay = 2.0f;
constexpr float kBarrierShrinkTime = 0.5f;
constexpr float kHeldVisitPoll = 0.25f;  // how often a visit held by the tutorial is looked at
}  // namespace

void Level_Locked_Handler::OnEnable() {
  _RoundCount = 0;
  Static_Events::Level.Level_Xp.Update.Add(this, &Level_Locked_Handler::CheckAreaUnlock);
}

void Level_Locked_Handler::OnDisable() {
  Static_Events::Level.Level_Xp.Update.Remove(this, &Level_Locked_Handler::CheckAreaUnlock);
}

void Level_Locked_Handler::Start() {
  cameraFollow = Static_Events::Camera_Events.Get_CameraFollow();
  for (LevelLockUI* sign : _LevelLockUI_List)
    if (sign) sign->Initialization(_UnlockLevel);
  AreaUnocked(false);
}

// More than a question: each call also sets Locked on the doors. With _UnlockLevel 3, level 2
// locks them, and level 3 frees them and hides the barriers.
bool Level_Locked_Handler::CheckUnlock() {
  const int level = GameData::Get_Level();
  for (Door_System_Manager* door : _Doors)
    if (door) door->Locked = level < _UnlockLevel;
  if (level < _UnlockLevel) return false;
  for (GameObject* barrier : _UnlockObjects)
    if (barrier) barrier->SetActive(false);
  return true;
}

void Level_Locked_Handler::AreaUnocked(bool value) {
  if (!CheckUnlock()) return;
  if (!value) {
    TurnOffEverything();
    return;
  }
  if (cameraFollow && !_LevelLockUI_List.empty() && _LevelLockUI_List.front())
    cameraFollow->SetTarget(_LevelLockUI_List.front()->transform(), kGateCameraSmoothTime);
  SetTimer(kSequenceTime);
  if (_GameSetting && _GameSetting->SoundsData)
    _GameSetting->SoundsData->Play_UnlockLevelAreaSound(_AudioSource);
  for (LevelLockUI* sign : _LevelLockUI_List)
    if (sign) sign->gameObject()->SetActive(false);
  for (GameObject* barrier : _UnlockObjects) {
    if (!barrier) continue;
    // CheckUnlock() has just hidden the barriers, so they must be shown again for the shrinking to
    // be seen.
    barrier->SetActive(true);
    Tween::DOScale(barrier->transform(), 0.0f, kBarrierShrinkTime)
        .SetDelay(kBarrierDelay)
        .SetEase(Ease::InBack);
  }
}

void Level_Locked_Handler::CheckAreaUnlock() {
  // Equal rather than at least, so a gate for level 3 does not replay its opening at level 4.
  // Level_Xp_Manager saves the new level before it sends the event, so this reads the new one.
  if (GameData::Get_Level() != _UnlockLevel) return;
  _RoundCount = 0;
  SetTimer(kReachDelay);
}

void Level_Locked_Handler::Timer_Complete() {
  if (_RoundCount == 0) {
    _RoundCount = 1;
    AreaUnocked(true);
    Invoke("DoorOpenIt", kDoorDelay);
    return;
  }
  // While the tutorial keeps the camera on the keeper, the visit waits in the camera: so does the
  // dialogue that ends it, which comes once the visit has been seen rather than over the task.
  Transform* sign = !_LevelLockUI_List.empty() && _LevelLockUI_List.front()
                        ? _LevelLockUI_List.front()->transform()
                        : nullptr;
  // A visit still waiting is looked at again every 0.25 s, and the end below is not reached
  // meanwhile.
  if (cameraFollow && sign && cameraFollow->WaitingShow() == sign) {
    _RoundCount = 2;
    SetTimer(kHeldVisitPoll);
    return;
  }
  if (_RoundCount == 2) {  // the held visit has just begun
    // The visit gets its whole heldShowTime from here; stage 3 matches neither test above, so the
    // next completion goes on to the end.
    _RoundCount = 3;
    SetTimer(cameraFollow ? cameraFollow->heldShowTime : 0.0f);
    return;
  }
  if (cameraFollow) cameraFollow->SetDefaultTarget();
  TurnOffEverything();
  Static_Events::Level.Level_Xp.UI.Update(_LevelUnLockSprite, _Name, GameData::Get_Level());
  // In a visit that was not held, this comes about 2 s after DoorOpenIt(). Locked was cleared by
  // CheckUnlock() and is not set again here.
  for (Door_System_Manager* door : _Doors)
    if (door) door->CloseDoor();
}

void Level_Locked_Handler::TurnOffEverything() {
  for (LevelLockUI* sign : _LevelLockUI_List)
    if (sign) sign->gameObject()->SetActive(false);
  for (GameObject* barrier : _UnlockObjects)
    if (barrier) barrier->SetActive(false);
}

void Level_Locked_Handler::DoorOpenIt() {
  for (Door_System_Manager* door : _Doors)
    if (door) door->OpenDoor(true);
  if (_UnlockParticle) _UnlockParticle->SetActive(true);
}
