// Melee_Weapon_Handler.
#include "GamePlay/Character/Melee_Weapon_Handler.h"

#include "Engine/Audio/AudioSource.h"
#include "Engine/Reflect/Registry.h"
#include "Engine/Render/Material.h"
#include "Engine/Render/MeshRenderer.h"
#include "Engine/Tween/Tween.h"
#include "GamePlay/Character/Character_AnimatorController.h"
#include "GamePlay/Character/Character_Communicator.h"
#include "GameSetting_ScriptableObject.h"
#include "Integer_ScriptableObject.h"

// Plays the swing and puts the weapon away in timed steps. CloseWeapon shrinks the weapon and
// starts a timer that completes twice, with _Count telling the passes apart: the first makes the
// backpack glow, the second restores its material and hides the weapon.
WK_REGISTER(Melee_Weapon_Handler, Character_Weapon_Handler) {
  t.Field("_ObjectToOff", &Melee_Weapon_Handler::_ObjectToOff);
  t.Field("_BackPack", &Melee_Weapon_Handler::_BackPack);
  t.Field("_BackPackMaterial", &Melee_Weapon_Handler::_BackPackMaterial);
  t.Field("_BackPackGlowMaterial", &Melee_Weapon_Handler::_BackPackGlowMaterial);
  t.Field("_StateValue", &Melee_Weapon_Handler::_StateValue);
}

void Melee_Weapon_Handler::OnDisable() {
  if (GameObject* w = Weapon()) Tween::Pause(w->transform());
}

void Melee_Weapon_Handler::HideObjectToOff() {
  if (_ObjectToOff) _ObjectToOff->SetActive(false);
}

void Melee_Weapon_Handler::SwingAnimation() {
  if (_CharacterCommunicator && _CharacterCommunicator->Pub_AnimatorController)
    _CharacterCommunicator->Pub_AnimatorController->Attack(_StateValue);
}

void Melee_Weapon_Handler::CloseWeapon() {
  _Count = 0;
  if (GameObject* w = Weapon()) Tween::DOScale(w->transform(), 0.0f, 0.25f).SetEase(Ease::InBack);
  // Slightly longer than the 0.25 s shrink, so the weapon has vanished before the backpack glows.
  SetTimer(0.3f);
  // The delay starts the pulse together with the glow; two yoyo loops of 0.25 s grow the backpack
  // to 1.5 and bring it back, ending at 0.8 s.
  if (_CharacterCommunicator && _CharacterCommunicator->Pub_Backpack)
    Tween::DOScale(_CharacterCommunicator->Pub_Backpack->transform(), 1.5f, 0.25f)
        .SetEase(Ease::InOutQuad)
        .SetLoops(2, LoopType::Yoyo)
        .SetDelay(0.3f);
  AfterClose();
}

void Melee_Weapon_Handler::Timer_Complete() {
  // First pass, at 0.3 s; the timer set here brings the second at about 0.425 s.
  if (_Count == 0) {
    _Count = 1;
    if (_BackPack) _BackPack->SetMaterial(_BackPackGlowMaterial);
    SetTimer(0.125f);
    return;
  }
  if (_BackPack) _BackPack->SetMaterial(_BackPackMaterial);
  if (GameObject* w = Weapon()) {
    Tween::Pause(w->transform());
    w->SetActive(false);
  }
}
