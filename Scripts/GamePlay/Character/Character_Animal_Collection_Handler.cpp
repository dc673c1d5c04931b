// Character_Animal_Collection_Handler.
#include "GamePlay/Character/Character_Animal_Collection_Handler.h"

#include "Engine/Audio/AudioSource.h"
#include "Engine/Reflect/Registry.h"
#include "Engine/Tween/Tween.h"
#include "GamePlay/Animal/Animal_Communicator.h"
#include "GamePlay/Animal/Animal_HealthInfo.h"
#include "GamePlay/Character/Character_Communicator.h"
#include "GameSetting_ScriptableObject.h"
#include "Sound/Character_Sound_ScriptableObject.h"
#include "Sound/Sounds_Data_ScriptableObject.h"
#include "Static_Events.h"

// Carries out the collection of a caught animal: the body jumps to the character's capture point
// while it shrinks, then goes back through `Release`, and the animal counter goes up by one. A
// quarter of a second later the timer plays the backpack sound and reports the step to the
// tutorial.
WK_REGISTER(Character_Animal_Collection_Handler, Timer_Update) {
  t.Field("_CharacterCommunicator", &Character_Animal_Collection_Handler::_CharacterCommunicator);
  t.Field("_AudioSource", &Character_Animal_Collection_Handler::_AudioSource);
  t.Field("_AudioSource2", &Character_Animal_Collection_Handler::_AudioSource2);
}

void Character_Animal_Collection_Handler::CollectAnimal(Animal_HealthInfo* animal_HealthInfo) {
  if (!animal_HealthInfo) return;
  animal_HealthInfo->Permanent_Death();
  Animal_Communicator* animal = animal_HealthInfo->Get_AnimalCommunicator();
  if (animal) {
    Transform* root = animal->transform();
    // The parent has to change before the jump, whose goal of zero is in local space and so means
    // the capture parent's origin. Without a capture parent the body jumps to the origin of the
    // parent it has.
    if (_CharacterCommunicator && _CharacterCommunicator->Pub_CaptureParent)
      root->SetParent(_CharacterCommunicator->Pub_CaptureParent->transform(), true);
    Tween::DOLocalJump(root, Vec3(0), 2.0f, 1, 0.5f).SetEase(Ease::Linear);
    Tween::DOScale(root, 0.1f, 0.75f).SetEase(Ease::InOutBack);
    // The same 0.75 as the shrink above; change both together, so that the body is not put away
    // before it has finished shrinking.
    animal->Release(0.75f);
  }
  // Counted even when the health component has no communicator; the species data is then null.
  Static_Events::Game_Play_Events.GamePlay_UI.Animal_Counter.UpdateCounter(
      gameObject(), 1, animal ? animal->Pub_AnimalData : nullptr);
  // Shorter than the 0.5 second jump, so the backpack sound starts while the animal is still in
  // the air.
  SetTimer(0.25f);
  animal_HealthInfo->Capture();
}

void Character_Animal_Collection_Handler::Timer_Complete() {
  const GameSetting_ScriptableObject* settings =
      _CharacterCommunicator ? _CharacterCommunicator->Pub_GameSetting : nullptr;
  if (settings && settings->SoundsData && settings->SoundsData->CharacterSounds)
    settings->SoundsData->CharacterSounds->Play_Backpack_Open_Sound(_AudioSource2);
  // Reported even when the settings or sounds are missing, so the tutorial does not depend on
  // audio.
  Static_Events::Tutorial.Complete(gameObject());
}
