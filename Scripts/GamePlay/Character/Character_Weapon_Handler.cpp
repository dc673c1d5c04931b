// Character_Weapon_Handler.
#include "GamePlay/Character/Character_Weapon_Handler.h"

#include "Engine/Audio/AudioSource.h"
#include "Engine/Reflect/Registry.h"
#include "GamePlay/Character/Character_Communicator.h"
#include "GameSetting_ScriptableObject.h"
#include "Integer_ScriptableObject.h"

// Registers the links that tools and weapons share. The weapon switch handler picks a weapon by
// the Id in _WeaponData, so one without that data is not found.
WK_REGISTER(Character_Weapon_Handler, Timer_Update) {
  t.Field("_WeaponData", &Character_Weapon_Handler::_WeaponData);
  t.Field("_CharacterCommunicator", &Character_Weapon_Handler::_CharacterCommunicator);
  t.Field("_AudioSource", &Character_Weapon_Handler::_AudioSource);
  t.Field("_GameSetting", &Character_Weapon_Handler::_GameSetting);
}
