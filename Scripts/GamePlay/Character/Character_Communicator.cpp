// Character_Communicator.
#include "GamePlay/Character/Character_Communicator.h"

#include "Engine/Reflect/Registry.h"
#include "Engine/Tween/Tween.h"
#include "GamePlay/Character/Character_Animal_Collection_Handler.h"
#include "GamePlay/Character/Character_AnimatorController.h"
#include "GamePlay/Character/Character_Arrow_Handler.h"
#include "GamePlay/Character/Character_HealthInfo.h"
#include "GamePlay/Character/Character_Movement.h"
#include "GamePlay/Character/Character_Prop_Handler.h"
#include "GamePlay/Character/Character_Weapon_Handler.h"
#include "GamePlay/Character/Character_Weapon_Switch_Handler.h"
#include "GamePlay/Character/Player/Player_Data_ScriptableObject.h"
#include "GamePlay/Character/Player/Player_Gun_Appearance_Handler.h"
#include "GameSetting_ScriptableObject.h"

// Gives the keeper's parts one shared meeting point: other components follow these pointers
// instead of searching for each other. The class itself only forwards the speed upgrade to the
// movement and pauses tweens on its transform when disabled. Any link may be null, so users check
// it before following it.
WK_REGISTER(Character_Communicator, Component) {
  t.Field("Pub_CharacterMovement", &Character_Communicator::Pub_CharacterMovement);
  t.Field("Pub_AnimatorController", &Character_Communicator::Pub_AnimatorController);
  t.Field("Pub_HealthInfo", &Character_Communicator::Pub_HealthInfo);
  t.Field("Pub_Character_Prop_Handler", &Character_Communicator::Pub_Character_Prop_Handler);
  t.Field("Pub_GameSetting", &Character_Communicator::Pub_GameSetting);
  t.Field("Pub_CaptureParent", &Character_Communicator::Pub_CaptureParent);
  t.Field("Pub_Backpack", &Character_Communicator::Pub_Backpack);
  t.Field("Pub_PlayerData", &Character_Communicator::Pub_PlayerData);
  t.Field("Pub_WeaponHandler", &Character_Communicator::Pub_WeaponHandler);
  t.Field("Pub_GunAppearanceHandler", &Character_Communicator::Pub_GunAppearanceHandler);
  t.Field("Pub_Character_Weapon_Switch_Handler",
          &Character_Communicator::Pub_Character_Weapon_Switch_Handler);
  t.Field("Pub_Character_Animal_Collection_Handler",
          &Character_Communicator::Pub_Character_Animal_Collection_Handler);
  t.Field("Pub_Character_Arrow_Handler", &Character_Communicator::Pub_Character_Arrow_Handler);
}

// Harvesting starts a look-at tween on this same transform, and pausing here keeps it from turning
// a disabled keeper.
void Character_Communicator::OnDisable() {
  Tween::Pause(transform());
}

// The level is passed on as a fraction of the length: level 1 of 4 puts the speed and both turning
// limits a quarter of the way from minimum to maximum. Without a movement component nothing
// happens.
void Character_Communicator::SetUpgrade(int speedUpgrade, int speedUpgradeLength) {
  if (Pub_CharacterMovement) Pub_CharacterMovement->SetSpeed(speedUpgrade, speedUpgradeLength);
}
