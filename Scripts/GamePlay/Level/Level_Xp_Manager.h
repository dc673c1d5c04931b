// The level badge of the HUD: the level number and a fill bar of the points towards the next
// level. Every opened lock sends a star flying into it; when the saved points reach the
// current level's threshold the level rises by one and the points start again from 0.
#pragma once

#include "GamePlay/UI/Counter_UI_Panel_Info_Animation.h"

class Image;
class Level_Xp_Data_ScriptableObject;
class Sprite;
class Text;

class Level_Xp_Manager : public Counter_UI_Panel_Info_Animation {
 public:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  Sprite* GetIcon() override { return _StarSprite; }
  // The badge never leaves its place in the row.
  void UpdateTransform(int /*Count*/) override {}

  // Draws the number and the bar from the saved points; the argument is not used.
  void UpdateUI(double ignored);
  // A lock was bought open (it has already added its reward to the saved points).
  void IncreaseXp(GameObject* obj);

  Sprite* _StarSprite = nullptr;
  Text* _LevelText = nullptr;
  Image* _FillBarImage = nullptr;
  Level_Xp_Data_ScriptableObject* _Level_Xp_Data = nullptr;
  int _CurrentLevel = 1;
  bool _PlaySound = false;

 private:
  // At creation: a saved level or points past what the content gives are reset with a warning;
  // points at or past the level's threshold that one lock could have brought finish that
  // level-up (the run ended between the lock's commit and the level's).
  void CheckSavedProgress();
  int Threshold() const;
  char _LevelDigits[16] = "1";
};
