// A gate that opens when the player reaches a level. Until then its barriers block the area
// and its doors stay shut; on the level-up that reaches its level it plays a short opening:
// the camera flies to its first sign, the barriers shrink away, the doors open, and the level
// dialogue announces what was opened. An area whose level was reached in an earlier run is
// silently open from the first frame. Only the saved level decides; nothing else is saved.
#pragma once

#include <string>
#include <vector>

#include "GamePlay/Timer_Update.h"

class AudioSource;
class CameraFollow;
class Door_System_Manager;
class GameSetting_ScriptableObject;
class LevelLockUI;
class Sprite;

class Level_Locked_Handler : public Timer_Update {
 public:
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  // First completion (1.5 s after the level-up): the opening; second (5 s later): the end.
  void Timer_Complete() override;

  // Whether the saved level has reached _UnlockLevel; when it has, the barriers go.
  virtual bool CheckUnlock();
  // On every level-up: the opening starts when the level is exactly this lock's.
  void CheckAreaUnlock();
  // true plays the opening; false is the silent state of an area opened in an earlier run.
  void AreaUnocked(bool value);
  void TurnOffEverything();
  void DoorOpenIt();

  std::vector<Door_System_Manager*> _Doors;  // held shut until the level is reached
  std::vector<GameObject*> _UnlockObjects;
  int _UnlockLevel = 2;
  std::vector<LevelLockUI*> _LevelLockUI_List;
  CameraFollow* cameraFollow = nullptr;
  AudioSource* _AudioSource = nullptr;
  GameSetting_ScriptableObject* _GameSetting = nullptr;
  // 0 before the visit, 1 during it, 2 while the tutorial holds it, 3 while the held visit plays.
  int _RoundCount = 0;
  Sprite* _LevelUnLockSprite = nullptr;
  std::string _Name;
  GameObject* _UnlockParticle = nullptr;
};
