// The level dialogue: announces what a reached level opened (icon, message and level) and
// stays until its close button is pressed.
#pragma once

#include <string>

#include "Engine/Core/Component.h"

class AudioSource;
class GameSetting_ScriptableObject;
class Image;
class Sprite;
class Text;

class Level_XP_UI_Manager : public Component {
 public:
  void OnEnable() override;
  void OnDisable() override;

  void UpdateUI(Sprite* s, std::string message, int level);
  // The dialogue's close button.
  void CloseButton();

  GameObject* _Dialogue = nullptr;
  Image* _Icon = nullptr;
  Text* _Text = nullptr;
  Text* _LevelText = nullptr;
  GameSetting_ScriptableObject* _GameSetting = nullptr;
  AudioSource* _AudioSource = nullptr;
};
