// Character_Prop_Handler.
#include "GamePlay/Character/Character_Prop_Handler.h"

#include "Engine/Reflect/Registry.h"
#include "Engine/Tween/Tween.h"
#include "GamePlay/Character/Character_AnimatorController.h"
#include "GamePlay/Character/Character_Communicator.h"
#include "GamePlay/Prop/Prop_Data_ScriptableObject.h"
#include "GamePlay/Prop/Prop_Handler.h"

// Cut_Prop links keeper and prop both ways, turns the keeper and brings out one tool. Strikes then
// go through the stored prop, and Cancel_PropMechanic puts the tools away and restores the normal
// animations. The prop kind's Id picks both the tool and the animation, so the order of
// _PropWeapons must match those Ids.
WK_REGISTER(Character_Prop_Handler, Character_Weapon_Handler) {
  t.Field("_PropWeapons", &Character_Prop_Handler::_PropWeapons);
}

void Character_Prop_Handler::Cut_Prop(Prop_Handler* prop_Handler) {
  if (!prop_Handler || !_CharacterCommunicator) return;
  Transform* keeper = _CharacterCommunicator->transform();
  // Repeated calls would otherwise pile up look-at tweens on the same transform.
  Tween::Pause(keeper);
  // Only the Y axis turns, so a higher or lower prop does not tilt the keeper.
  Tween::DOLookAt(keeper, prop_Handler->transform()->position(), 0.25f, AxisConstraint::Y);
  prop_Handler->_Character_Communicator = _CharacterCommunicator;
  // Hiding all tools first leaves no old one visible when the kind changes.
  EnableDisableProps(false);
  // A prop without a type uses Id 0. An Id outside the list shows no tool but is still passed to
  // the animation.
  const int id = prop_Handler->PropType() ? prop_Handler->PropType()->Id : 0;
  if (id >= 0 && id < static_cast<int>(_PropWeapons.size()) && _PropWeapons[static_cast<size_t>(id)])
    _PropWeapons[static_cast<size_t>(id)]->SetActive(true);
  _Prop_Handler = prop_Handler;
  if (_CharacterCommunicator->Pub_AnimatorController)
    _CharacterCommunicator->Pub_AnimatorController->ConvertToPropAnimation(id);
}

void Character_Prop_Handler::Cancel_PropMechanic() {
  EnableDisableProps(false);
  if (_CharacterCommunicator && _CharacterCommunicator->Pub_AnimatorController) {
    // The type must be Normal before the call below, or the attack set would be chosen and walking
    // would stay blocked.
    _CharacterCommunicator->Pub_AnimatorController->Pub_Type = Character_AnimatorController::_Type::Normal;
    _CharacterCommunicator->Pub_AnimatorController->Change_AnimatorController();
  }
}

void Character_Prop_Handler::Cut_Events() {
  if (_Prop_Handler) _Prop_Handler->CutTheProp();
}

void Character_Prop_Handler::EnableDisableProps(bool value) {
  for (GameObject* w : _PropWeapons)
    if (w) w->SetActive(value);
}
