// Level_Xp_Manager: experience, level-ups and the HUD badge.
#include "GamePlay/Level/Level_Xp_Manager.h"

#include <cstdio>

#include "Engine/Audio/AudioSource.h"
#include "Engine/Reflect/Registry.h"
#include "Engine/Storage/SettingsStore.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/Sprite.h"
#include "Engine/UI/Text.h"
#include "GameData/GameData.h"
#include "GamePlay/Level/Level_Xp_Data_ScriptableObject.h"
#include "GameSetting_ScriptableObject.h"
#include "Sound/Sounds_Data_ScriptableObject.h"
#include "Static_Events.h"

// Checks the saved points against the current threshold and draws level and progress. Awake caches
// the saved level and draws once in silence; after that each Unlocked event runs IncreaseXp, which
// raises the level if the points suffice and hands UpdateCounter a callback that redraws through
// UpdateUI. _CurrentLevel is the copy used for both the threshold and the number, so it has to
// change together with the saved level.
WK_REGISTER(Level_Xp_Manager, Counter_UI_Panel_Info_Animation) {
  t.Field("_StarSprite", &Level_Xp_Manager::_StarSprite);
  t.Field("_LevelText", &Level_Xp_Manager::_LevelText);
  t.Field("_FillBarImage", &Level_Xp_Manager::_FillBarImage);
}

void Level_Xp_Manager::Awake() {
  Counter_UI_Panel_Info_Animation::Awake();
  _Level_Xp_Data = _GameSetting ? _GameSetting->LevelXpData : nullptr;
  _CurrentLevel = GameData::Get_Level();
  _PlaySound = false;
  UpdateUI(0);
}

void Level_Xp_Manager::OnEnable() {
  Counter_UI_Panel_Info_Animation::OnEnable();
  Static_Events::Locked.Unlocked.Add(this, &Level_Xp_Manager::IncreaseXp);
}

void Level_Xp_Manager::OnDisable() {
  Counter_UI_Panel_Info_Animation::OnDisable();
  Static_Events::Locked.Unlocked.Remove(this, &Level_Xp_Manager::IncreaseXp);
}

int Level_Xp_Manager::Threshold() const {
  return _Level_Xp_Data ? _Level_Xp_Data->Threshold(_CurrentLevel) : 0;
}

void Level_Xp_Manager::UpdateUI(double /*ignored*/) {
  if (_LevelText) {
    std::snprintf(_LevelDigits, sizeof _LevelDigits, "%d", _CurrentLevel);
    _LevelText->SetText(_LevelDigits);
  }
  if (_FillBarImage) {
    // 3 saved points against a threshold of 4 fill the bar to 0.75.
    const int t = Threshold();
    // Without a threshold the bar reads full rather than dividing by zero.
    _FillBarImage->SetFillAmount(t > 0 ? static_cast<float>(GameData::Get_Xp()) / static_cast<float>(t)
                                       : 1.0f);
  }
  if (_PlaySound && _GameSetting && _GameSetting->SoundsData)
    _GameSetting->SoundsData->Play_StarCollectSound(_AudioSource);
}

void Level_Xp_Manager::IncreaseXp(GameObject* obj) {
  const int t = Threshold();
  _PlaySound = true;
  // With a threshold of 5 and 7 saved points, level 1 becomes 2 and the points become 0.
  if (GameData::Get_Xp() >= t) {
    // One level per opened lock; points beyond the threshold are dropped.
    ++_CurrentLevel;
    {
      // Level and points are saved together, so the new level is not stored beside the old points.
      SettingsStore::Batch batch(SettingsStore::Current());
      GameData::Set_Level(_CurrentLevel);
      GameData::Set_Xp(0);
    }
    // Raised after the new level is stored, because Level_Locked_Handler reads the saved level in
    // its handler.
    Static_Events::Level.Level_Xp.Update();
  }
  UpdateCounter(obj, 1, [this](double v) { UpdateUI(v); });
}
