// Base of the harvestable props (trees, stones, fibre plants). While the keeper stands still
// in the prop's reach, the keeper cuts it; each hit flashes and shakes the prop and, at set
// hits, removes a piece and earns one unit. The felled prop hides and grows back later.
#pragma once

#include "GamePlay/Timer_Update.h"

class Prop_Data_ScriptableObject;
class Generic_Trigger_Enter;
class Character_Detection;
class Character_Communicator;
class GameSetting_ScriptableObject;
class AudioSource;
class Prop_Growth_Handler;

class Prop_Handler : public Timer_Update {
 public:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;

  virtual void ResetMe();
  virtual void OnVolumeEnter(GameObject* other);
  virtual void OnVolumeExit(GameObject* other);
  // One hit (base: the cut sound).
  virtual void CutTheProp();
  virtual void Animation() {}
  virtual bool IsComplete() { return false; }
  virtual void CompleteFunction();
  virtual void Regrow();
  // The keeper stands still / moves this frame.
  virtual void Idle();
  virtual void Run(float value);
  // Hit-flash material on (true) or the normal one back (false).
  virtual void Smash(bool /*isSmash*/) {}
  // Raises the body back into place after regrowth.
  virtual void ReGrowAnimation();

  void Set_Character_Communicator(Character_Communicator* c) { _Character_Communicator = c; }
  Prop_Data_ScriptableObject* PropType() const { return _PropType; }

  GameObject* _MainChild = nullptr;
  Prop_Data_ScriptableObject* _PropType = nullptr;
  Generic_Trigger_Enter* generic_Trigger_Enter = nullptr;
  Character_Detection* character_Detection = nullptr;
  bool _Busy = false;
  int _HitCount = 0;
  Character_Communicator* _Character_Communicator = nullptr;
  GameSetting_ScriptableObject* _GameSetting = nullptr;
  AudioSource* _AudioSource = nullptr;
  AudioSource* _AudioSource2 = nullptr;
  GameObject* _Pivot = nullptr;
  bool _Allow = false;
  Prop_Growth_Handler* _Prop_Growth_Handler = nullptr;
  bool _IggnoreReGrow = false;
  float _ReGrowFactorDepth = -3;
  // A disc on the ground as wide as the real reach, shown while the keeper stands in it, so the
  // player sees where harvesting starts whatever the camera angle.
  GameObject* _ReachRing = nullptr;

 protected:
  void PlayDestroySound();
  void EarnOne();
};
