// Character_Event_Handler and Player_Event_Handler.
#include "GamePlay/Character/Character_Event_Handler.h"

#include "Engine/Audio/AudioSource.h"
#include "Engine/Reflect/Registry.h"
#include "GamePlay/Character/Character_Communicator.h"
#include "GamePlay/Character/Character_Prop_Handler.h"
#include "GamePlay/Prop/Prop_Handler.h"
#include "GameSetting_ScriptableObject.h"
#include "Sound/Sounds_Data_ScriptableObject.h"

// Turns animation events into effects: a footstep plays a combat step sound, and a harvesting
// event is passed to the prop held by the keeper's prop handler. Footsteps are limited by a flag
// that the inherited timer clears.
WK_REGISTER(Character_Event_Handler, Timer_Update) {
  t.Field("_CharacterCommunicator", &Character_Event_Handler::_CharacterCommunicator);
  t.Field("_GameSetting", &Character_Event_Handler::_GameSetting);
  t.Field("_AudioSource", &Character_Event_Handler::_AudioSource);
  t.Operation("Play_FootStepsSound", &Character_Event_Handler::Play_FootStepsSound);
  t.Operation("PropOperationEvent", &Character_Event_Handler::PropOperationEvent);
}
WK_REGISTER(Player_Event_Handler, Character_Event_Handler) {}

void Character_Event_Handler::Play_FootStepsSound() {
  // True means a step was accepted less than 0.25 s ago, so overlapping step events from blended
  // clips give one sound.
  if (AllowFootStep) return;
  AllowFootStep = true;
  // The timer starts even when no sound data is set, so the gate reopens the same way in both
  // cases.
  SetTimer(0.25f);
  if (_GameSetting && _GameSetting->SoundsData && _GameSetting->SoundsData->CharacterSounds)
    _GameSetting->SoundsData->CharacterSounds->Play_Combat_FootSteps(_AudioSource);
}

void Character_Event_Handler::PropOperationEvent() {
  // An event arriving before any prop was worked finds a null prop and does nothing.
  if (!_CharacterCommunicator || !_CharacterCommunicator->Pub_Character_Prop_Handler) return;
  if (Prop_Handler* prop = _CharacterCommunicator->Pub_Character_Prop_Handler->_Prop_Handler) prop->CutTheProp();
}
