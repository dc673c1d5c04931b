// Animal_Pet_Handler.
#include "GamePlay/Animal/Pet/Animal_Pet_Handler.h"

#include "Engine/Audio/AudioSource.h"
#include "Engine/Reflect/Registry.h"
#include "GamePlay/Animal/Animal_Data_ScriptableObject.h"
#include "GamePlay/Animal/Pet/Animal_Pet_AnimatorController.h"
#include "GamePlay/Pooling_Objects_Manager.h"
#include "GameSetting_ScriptableObject.h"
#include "Sound/Animal_Sounds_ScriptableObject.h"

// Switches a pet between its idle and its walk and hands it back to its pool. The timer set by
// `Initialiation` ends in `Timer_Complete`, which starts the idle and plays the species' capture
// sound; `Walk` and `ReleaseMe` are also registered as operations. The pool is not a registered
// field, so `Set_Pooling_Objects_Manager` has to be called before `ReleaseMe` has any effect.
WK_REGISTER(Animal_Pet_Handler, Timer_Update) {
  t.Field("_AnimalData", &Animal_Pet_Handler::_AnimalData);
  t.Field("_AnimalPet_AnimatorController", &Animal_Pet_Handler::_AnimalPet_AnimatorController);
  t.Field("_AudioSource", &Animal_Pet_Handler::_AudioSource);
  t.Field("_GameSetting", &Animal_Pet_Handler::_GameSetting);
  t.Operation("Walk", &Animal_Pet_Handler::Walk);
  t.Operation("ReleaseMe", &Animal_Pet_Handler::ReleaseMe);
}

void Animal_Pet_Handler::Timer_Complete() {
  if (_AnimalPet_AnimatorController) _AnimalPet_AnimatorController->PlayIdle();
  if (_AnimalData && _AnimalData->_SoundData) _AnimalData->_SoundData->Play_CaptureSound(_AudioSource);
}

void Animal_Pet_Handler::Walk() {
  if (_AnimalPet_AnimatorController) _AnimalPet_AnimatorController->PlayWalk();
}

void Animal_Pet_Handler::ReleaseMe() {
  if (_Pooling_Objects_Manager) _Pooling_Objects_Manager->Release(gameObject());
}
