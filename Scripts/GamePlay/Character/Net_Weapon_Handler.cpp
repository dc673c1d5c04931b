// Net_Weapon_Handler.
#include "GamePlay/Character/Net_Weapon_Handler.h"

#include "Engine/Audio/AudioSource.h"
#include "Engine/Reflect/Registry.h"
#include "Engine/Render/Material.h"
#include "Engine/Render/MeshRenderer.h"
#include "Engine/Tween/Tween.h"
#include "GamePlay/Character/Character_Communicator.h"
#include "GameSetting_ScriptableObject.h"
#include "Integer_ScriptableObject.h"
#include "Sound/Character_Sound_ScriptableObject.h"
#include "Sound/Sounds_Data_ScriptableObject.h"

// Starts a swing of the net: the net pops up, the swish plays, and the base class supplies the
// animation and the hiding of the spare object.
WK_REGISTER(Net_Weapon_Handler, Melee_Weapon_Handler) {
  t.Field("_Net", &Net_Weapon_Handler::_Net);
}

void Net_Weapon_Handler::AttackCommand(int /*value*/) {
  if (_Net) {
    _Net->SetActive(true);
    Transform* t = _Net->transform();
    // Stops a scale tween still running on the net, which would fight the new one; starting at
    // zero makes each swing grow from nothing.
    Tween::Pause(t);
    t->SetLocalScale(Vec3(0));
    Tween::DOScale(t, 1.0f, 0.5f).SetEase(Ease::OutBack);
  }
  if (_GameSetting && _GameSetting->SoundsData && _GameSetting->SoundsData->CharacterSounds)
    _GameSetting->SoundsData->CharacterSounds->Play_SwingSounds(_AudioSource);
  SwingAnimation();
  HideObjectToOff();
}
