// The ambient bed: a forest loop and a zoo-park loop, cross-faded as the keeper crosses the
// boundary relay (inside its area the park rises, outside it the forest).
#pragma once

#include "Engine/Core/Component.h"

class AudioSource;
class GameSetting_ScriptableObject;
class Generic_Trigger_Enter;

class Environment_Sound_Manager : public Component {
 public:
  static constexpr int kCrossFadeId = 12;

  void OnEnable() override;
  void OnDisable() override;

  // Raises the forest loop (true) or the park loop (false) to full over _Speed seconds, the other
  // falling with it, starting from the mix as it is.
  void SetSound(bool forest);
  void _OnCageTriggerEnter(GameObject* other);
  void _OnForestTriggerEnter(GameObject* other);

  AudioSource* _ForestAudioSource = nullptr;
  AudioSource* _ZooAudioSource = nullptr;
  GameSetting_ScriptableObject* _GameSetting = nullptr;
  float _Speed = 5;
  Generic_Trigger_Enter* _TriggerEnter = nullptr;

 private:
  float _Mix = 0;  // the rising source's volume during a fade
};
