// The keeper's health: a hit shakes the camera, plays the hurt sound and freezes input for
// half a second (a new hit restarts the half second). So that a hit never goes unseen, the
// keeper's body also flashes for that half second, the phone vibrates (when the player allows
// it), and a health bar floats over the keeper for a few seconds after each hit. Health never
// comes back, so a bar shown for as long as the keeper is hurt would stay for the whole game.
#pragma once

#include "GamePlay/Character/Health_Info.h"

class Character_Communicator;
class Timer_Update;
class Material;
class ModelRenderer;
class Transform;

class Character_HealthInfo : public Health_Info {
 public:
  bool Damage(int damage, GameObject* obj) override;
  // End of the hit reaction.
  virtual void CompleteEvent();
  void Start() override;
  void Update() override;

  Character_Communicator* _CharacterCommunicator = nullptr;
  Timer_Update* _TimerUpdate = nullptr;
  // Hit feedback; each part is optional.
  ModelRenderer* _Skin = nullptr;    // the body that flashes
  Material* _HitMaterial = nullptr;  // its look during the flash
  GameObject* _HealthBar = nullptr;  // shown after a hit, while health is below full
  float _HealthBarShowTime = 3.0f;   // seconds the bar stays after the last hit
  // Scaled along x to the health left, its left end kept at x = -_HealthBarWidth / 2 of the bar.
  Transform* _HealthBarFill = nullptr;
  float _HealthBarWidth = 1.0f;
  int _VibrationMilliseconds = 80;

 private:
  void ShowHealth();

  float _HealthBarHideAt = -1;  // game time at which the shown bar goes; below 0: not shown
};
