// Environment_Sound_Manager: complementary volumes tweened on boundary crossings.
#include "GamePlay/Environment Info/Environment_Sound_Manager.h"

#include "Engine/Audio/AudioSource.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Reflect/Registry.h"
#include "Engine/Tween/Tween.h"
#include "GamePlay/Generic_Trigger_Enter.h"
#include "GameSetting_ScriptableObject.h"
#include "Tags.h"

// Fades two audio sources against each other when an object tagged Character_Detection crosses the
// watched trigger. OnEnable hooks the trigger's enter and exit events to the two handlers, which
// filter by tag and hand SetSound a direction. SetSound runs a tween under kCrossFadeId that sets
// the two volumes to add up to 1.
WK_REGISTER(Environment_Sound_Manager, Component) {
  t.Field("_ForestAudioSource", &Environment_Sound_Manager::_ForestAudioSource);
  t.Field("_ZooAudioSource", &Environment_Sound_Manager::_ZooAudioSource);
  t.Field("_GameSetting", &Environment_Sound_Manager::_GameSetting);
  t.Field("_Speed", &Environment_Sound_Manager::_Speed);
  t.Field("_TriggerEnter", &Environment_Sound_Manager::_TriggerEnter);
}

void Environment_Sound_Manager::OnEnable() {
  if (!_TriggerEnter) return;
  _TriggerEnter->Trigger_Enter_Event.Add(this, &Environment_Sound_Manager::_OnCageTriggerEnter);
  _TriggerEnter->Trigger_Exit_Event.Add(this, &Environment_Sound_Manager::_OnForestTriggerEnter);
}

void Environment_Sound_Manager::OnDisable() {
  if (_TriggerEnter) {
    _TriggerEnter->Trigger_Enter_Event.Remove(this, &Environment_Sound_Manager::_OnCageTriggerEnter);
    _TriggerEnter->Trigger_Exit_Event.Remove(this, &Environment_Sound_Manager::_OnForestTriggerEnter);
  }
  // The fade stops part-way with both volumes as they are, and the next SetSound starts from
  // there.
  Tween::PauseById(kCrossFadeId);
}

void Environment_Sound_Manager::_OnCageTriggerEnter(GameObject* other) {
  if (other && other->CompareTag(Tags::Character_Detection)) SetSound(false);
}

void Environment_Sound_Manager::_OnForestTriggerEnter(GameObject* other) {
  if (other && other->CompareTag(Tags::Character_Detection)) SetSound(true);
}

void Environment_Sound_Manager::SetSound(bool forest) {
  AudioSource* rising = forest ? _ForestAudioSource : _ZooAudioSource;
  AudioSource* falling = forest ? _ZooAudioSource : _ForestAudioSource;
  // This comes before the pause below, so a missing source leaves a running fade alone.
  if (!rising) return;
  // Reversing mid-fade does not jump: with the forest at 0.7 and the park at 0.3, raising the park
  // starts at 0.3 and puts the forest at 1 - 0.3 = 0.7.
  _Mix = rising->volume;
  // The old fade must stop first, or two tweens would write the same volumes in opposite
  // directions.
  Tween::PauseById(kCrossFadeId);
  Tween::To(
      this, [this] { return _Mix; },
      [this, rising, falling](float v) {
        _Mix = v;
        rising->volume = v;
        if (falling) falling->volume = 1.0f - v;
      },
      1.0f, _Speed)
      .SetEase(Ease::InOutQuad)
      .SetId(kCrossFadeId);
}
