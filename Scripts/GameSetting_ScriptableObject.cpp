// Registration of the shared settings asset.
#include "GameSetting_ScriptableObject.h"

#include "Engine/Reflect/Registry.h"
#include "GamePlay/Character/Player/Player_Data_ScriptableObject.h"
#include "GamePlay/Level/Level_Xp_Data_ScriptableObject.h"
#include "Sound/Sounds_Data_ScriptableObject.h"

// Registers the shared data references and the Stop_Input flag by name. The flag also changes at
// run time: GamePlay_Initialization clears it, so a stop left set does not carry into new
// gameplay.
WK_REGISTER(GameSetting_ScriptableObject, ScriptableObject) {
  t.Field("SoundsData", &GameSetting_ScriptableObject::SoundsData);
  t.Field("PlayerData", &GameSetting_ScriptableObject::PlayerData);
  t.Field("LevelXpData", &GameSetting_ScriptableObject::LevelXpData);
  t.Field("Stop_Input", &GameSetting_ScriptableObject::Stop_Input);
}
