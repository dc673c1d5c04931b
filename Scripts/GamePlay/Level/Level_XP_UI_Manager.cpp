// Level_XP_UI_Manager.
#include "GamePlay/Level/Level_XP_UI_Manager.h"

#include "Engine/Audio/AudioSource.h"
#include "Engine/Reflect/Registry.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/Sprite.h"
#include "Engine/UI/Text.h"
#include "GameSetting_ScriptableObject.h"
#include "Sound/Sounds_Data_ScriptableObject.h"
#include "Static_Events.h"

// Opens the level dialogue when the hub's Level_Xp.UI.Update event arrives and hides it again from
// CloseButton. Level_Locked_Handler raises that event at the end of its opening sequence with its
// sprite, its name and the saved level. Each widget is optional, so a missing one is skipped and
// the rest are still filled in.
WK_REGISTER(Level_XP_UI_Manager, Component) {
  t.Field("_Dialogue", &Level_XP_UI_Manager::_Dialogue);
  t.Field("_Icon", &Level_XP_UI_Manager::_Icon);
  t.Field("_Text", &Level_XP_UI_Manager::_Text);
  t.Field("_LevelText", &Level_XP_UI_Manager::_LevelText);
  t.Field("_GameSetting", &Level_XP_UI_Manager::_GameSetting);
  t.Field("_AudioSource", &Level_XP_UI_Manager::_AudioSource);
  t.Operation("CloseButton", &Level_XP_UI_Manager::CloseButton);
}

void Level_XP_UI_Manager::OnEnable() {
  Static_Events::Level.Level_Xp.UI.Update.Add(this, &Level_XP_UI_Manager::UpdateUI);
}

void Level_XP_UI_Manager::OnDisable() {
  Static_Events::Level.Level_Xp.UI.Update.Remove(this, &Level_XP_UI_Manager::UpdateUI);
}

void Level_XP_UI_Manager::UpdateUI(Sprite* s, std::string message, int level) {
  if (_Dialogue) _Dialogue->SetActive(true);
  if (_LevelText) _LevelText->SetText(std::to_string(level));
  if (_Icon) {
    _Icon->SetSprite(s);
    // Must follow SetSprite, since the native size is that of the sprite now set.
    _Icon->SetNativeSize();
  }
  if (_Text) _Text->SetText(message);
}

void Level_XP_UI_Manager::CloseButton() {
  if (_GameSetting && _GameSetting->SoundsData) _GameSetting->SoundsData->Play_ButtonSound(_AudioSource);
  if (_Dialogue) _Dialogue->SetActive(false);
}
