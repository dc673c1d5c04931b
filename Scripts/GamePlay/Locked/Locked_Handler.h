// A lock: a zone on the ground that holds content (an area, a cage, a gate) back until it is
// paid for. While the keeper stands still inside, it takes what the wallet holds of each owed
// currency, throws pickups from the keeper into the lock and counts its price tags down; when
// all is paid and the flagged pickup lands, it opens, adds its experience reward and switches
// itself off. A lock saved open opens again silently at its first frame.
#pragma once

#include <vector>

#include "GamePlay/Timer_Update.h"

class AudioSource;
class Character_Detection;
class GameSetting_ScriptableObject;
class Generic_Trigger_Enter;
class Locked_Data_Info_Panel;
class Locked_Data_ScriptableObject;

class Locked_Handler : public Timer_Update {
 public:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  // The payment timer: keeps paying every DelayTime while payments succeed.
  void Timer_Complete() override;

  // Opens the lock once everything is paid. `unlock` is true for a bought opening (reward,
  // listeners, sound, analytics) and false for the silent reopening of a lock saved open.
  virtual void UnlockEnvironment(bool unlock);
  // Extra reaction of a lock kind to being bought open.
  virtual void Reward() {}
  // The keeper stood still this frame.
  virtual void Idle();
  // The keeper moved this frame.
  virtual void Run(float value);

  bool IsLocked() const;
  // true: the locked look (_ObjectsToHide shrunk, _ObjectsToShow shown); false: the opened look.
  void ObjectToHide(bool value);
  // One payment step; returns whether anything was paid. The last pickup of the first paying
  // currency calls UnlockEnvironment(true) when it lands.
  bool SpendCurrency();

  void _OnTriggerEnter(GameObject* other);
  void _OnTriggerExit(GameObject* other);

  GameObject* _UnlockObject = nullptr;
  Generic_Trigger_Enter* _TriggerEnter = nullptr;
  Locked_Data_ScriptableObject* _LockedData = nullptr;
  GameSetting_ScriptableObject* _GameSetting = nullptr;
  Locked_Data_Info_Panel* _PanelPrefab = nullptr;
  GameObject* _PositionParent = nullptr;
  std::vector<GameObject*> _Positions;
  GameObject* _GhostObject = nullptr;
  std::vector<Locked_Data_Info_Panel*> _UIPanelsList;
  float DelayTime = 0.25f;
  GameObject* _CharacterObject = nullptr;
  bool _Complete = false;
  AudioSource* _AudioSource = nullptr;
  // The keeper's detection component while the keeper is inside (when its object has one).
  Character_Detection* character_Detection = nullptr;
  std::vector<GameObject*> _ObjectsToHide;
  std::vector<GameObject*> _ObjectsToShow;
  bool _SendProgressionEvent = false;
  bool Purchased = false;

 private:
  void StopPulse();
  // Pickups still on their way when the lock switches off would freeze under it; they finish
  // their hop under the clone parent instead.
  void ReleaseLandingPickups();

  // Adds the reward of the opening (experience, progression, the opened note) once, in the
  // transaction of the payment that opened the lock.
  void SaveReward();
  bool _RewardSaved = false;
  bool _KeeperInside = false;
  bool _Pulsing = false;
};
