// Level_Xp_Manager: experience, level-ups and the HUD badge.
#include "GamePlay/Level/Level_Xp_Manager.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <string>

#include "Engine/Audio/AudioSource.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/World.h"
#include "Engine/Reflect/Content.h"
#include "Engine/Reflect/Registry.h"
#include "Engine/Storage/SettingsStore.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/Sprite.h"
#include "Engine/UI/Text.h"
#include "GameData/GameData.h"
#include "GamePlay/Level/Level_Xp_Data_ScriptableObject.h"
#include "GamePlay/Locked/Locked_Data_ScriptableObject.h"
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
  CheckSavedProgress();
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

void Level_Xp_Manager::CheckSavedProgress() {
  if (!_Level_Xp_Data) return;
  // What the content can give: one level per lock at most (the table may name more), and
  // points of at most one level's threshold plus the largest lock reward.
  int locks = 0, largestReward = 0;
  if (World* w = world())
    w->Service<AssetDatabase>().ForEach<Locked_Data_ScriptableObject>(
        [&](const Locked_Data_ScriptableObject& l) {
          ++locks;
          largestReward = std::max(largestReward, l.Pub_XP_Reward);
        });
  const int tableLevels = static_cast<int>(_Level_Xp_Data->_Level_Xp_Data_Array.size());
  const int highestLevel = std::max(tableLevels, locks) + 1;
  int level = GameData::Get_Level();
  if (level > highestLevel) {
    GameData::ReportDamaged(GameData::Level, std::to_string(level) +
                                                 " is past the highest level the content gives (" +
                                                 std::to_string(highestLevel) + ")");
    level = 1;
    GameData::Set_Level(level);
  }
  const int t = _Level_Xp_Data->Threshold(level);
  const int xp = GameData::Get_Xp();
  if (t <= 0 || xp < t) return;
  if (xp - t >= largestReward) {
    GameData::ReportDamaged(GameData::Xp, std::to_string(xp) + " is more than one lock adds past level " +
                                              std::to_string(level) + "'s threshold of " + std::to_string(t));
    GameData::Set_Xp(0);
    return;
  }
  // The lock that earned this level saved its reward, but the run ended before the level-up
  // was saved: finish it now, as the opening would have.
  SettingsStore::Batch batch(SettingsStore::Current());
  GameData::Set_Level(level + 1);
  GameData::Set_Xp(0);
  Log::Info("level %d reached at start: %d saved points meet its threshold of %d", level + 1, xp, t);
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
  if (GameData::Get_Xp() >= t) {
    // One level per opened lock; points beyond the threshold are dropped.
    if (_CurrentLevel < INT_MAX) ++_CurrentLevel;
    {
      SettingsStore::Batch batch(SettingsStore::Current());
      GameData::Set_Level(_CurrentLevel);
      GameData::Set_Xp(0);
    }
    Static_Events::Level.Level_Xp.Update();
  }
  UpdateCounter(obj, 1, [this](double v) { UpdateUI(v); });
}
