// The health counter shared by the keeper and the wild animals. No healing: at zero or below
// the object's tag becomes "Un" so that sensing zones looking for "Player" stop seeing it.
#pragma once

#include "Engine/Core/Component.h"

class AudioSource;
class GameSetting_ScriptableObject;

class Health_Info : public Component {
 public:
  // Returns true when health is now 0 or less.
  virtual bool Damage(int damage, GameObject* obj);
  bool IsDead() const { return _Health <= 0; }
  bool IsInjured() const { return _Health < _MaxHealth; }

  int _MaxHealth = 1;
  int _Health = 1;
  AudioSource* _AudioSource = nullptr;
  GameSetting_ScriptableObject* _GameSetting = nullptr;
};
