// A gate of one or more swinging leaves. Whoever counts (the keeper, and customers unless the
// door ignores them) entering the front or back area swings it open to that side's rotation;
// it swings shut when the last of them has left through the exit area. A locked door ignores
// its areas; level gates and the tutorial may still open and close it directly. A shut door
// stops the keeper: its blocker (a solid across the doorway) is on exactly while it is shut.
#pragma once

#include <vector>

#include "Engine/Core/Component.h"
#include "Engine/Core/Math.h"
#include "Engine/Tween/Ease.h"

class AudioSource;
class Collider;
class GameSetting_ScriptableObject;
class Generic_Trigger_Enter;

// One leaf and its three local rotations (Euler degrees).
struct DoorData {
  GameObject* DoorObject = nullptr;
  Vec3 OpenVector1{0, 0, 0};  // opened from the front
  Vec3 OpenVector2{0, 0, 0};  // opened from the back
  Vec3 CloseVector{0, 0, 0};
};

class Door_System_Manager : public Component {
 public:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  virtual void _FrontOnTriggerEnter(GameObject* other);
  virtual void _BackOnTriggerEnter(GameObject* other);
  virtual void _OnTriggerExit(GameObject* other);

  // The keeper always counts; customers unless _IggnoreCustomer.
  bool Condition(GameObject* other) const;
  // True when the door was shut and now swings open (front rotation when `up`).
  bool OpenDoor(bool up);
  // True when the door was open and now swings shut.
  bool CloseDoor();
  void PlaySound();

  std::vector<DoorData> doors;
  float animationDuration = 1;
  Ease easeType = Ease::InOutQuad;
  std::vector<GameObject*> doorObjects;
  Generic_Trigger_Enter* _FrontGeneric_Trigger_Enter = nullptr;
  Generic_Trigger_Enter* _BackGeneric_Trigger_Enter = nullptr;
  Generic_Trigger_Enter* _ExitGeneric_Trigger_Enter = nullptr;
  bool open = false;
  bool _IggnoreCustomer = false;
  AudioSource* _AudioSource = nullptr;
  GameSetting_ScriptableObject* _GameSetting = nullptr;
  bool _BigDoor = false;
  bool Locked = false;
  Collider* _Blocker = nullptr;  // optional

 private:
  void Block();
  void Entered(GameObject* other, bool up);
  void Swing(bool toOpen, bool up);
};
