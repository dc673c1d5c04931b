// Health_Info.
#include "GamePlay/Character/Health_Info.h"

#include "Engine/Audio/AudioSource.h"
#include "Engine/Reflect/Registry.h"
#include "GameSetting_ScriptableObject.h"
#include "Tags.h"

// Subtracts hits from a counter and reports when it is used up.
WK_REGISTER(Health_Info, Component) {
  t.Field("_MaxHealth", &Health_Info::_MaxHealth).Min(0);
  t.Field("_Health", &Health_Info::_Health);
  t.Field("_AudioSource", &Health_Info::_AudioSource);
  t.Field("_GameSetting", &Health_Info::_GameSetting);
}

bool Health_Info::Damage(int damage, GameObject* /*obj*/) {
  // Not clamped: health 1 hit for 3 becomes -2, and later hits return true again.
  _Health -= damage;
  if (_Health <= 0) gameObject()->SetTag(Tags::Un);
  return _Health <= 0;
}
