// The settings panel behind the HUD's gear button: sound, vibration and the frame-rate overlay
// switched on or off, and a retry of the level. Each choice is saved at once under its own key
// (ints 0/1; sound and vibration start on, the overlay off) and takes effect at once; the saved
// choices are applied again when the panel wakes on the next start.
#pragma once

#include <string>

#include "Engine/Core/Color.h"
#include "Engine/Core/Component.h"

class GamePlay_Manager;
class Image;
class Text;

class Settings_Panel : public Component {
 public:
  static const std::string& SoundKey();
  static const std::string& VibrationKey();
  static const std::string& FpsKey();
  // The saved choices (defaults when no store is open or the key is unset).
  static bool SoundOn();
  static bool VibrationOn();
  static bool FpsOn();

  void Awake() override;

  void Open();
  void Close();
  void ToggleSound();
  void ToggleVibration();
  void ToggleFps();
  void Retry();
  bool isOpen() const;

  GameObject* _Window = nullptr;  // the panel itself, hidden while closed
  Text* _SoundText = nullptr;
  Text* _VibrationText = nullptr;
  Text* _FpsText = nullptr;
  // The switches' backgrounds, tinted onColor or offColor.
  Image* _SoundSwitch = nullptr;
  Image* _VibrationSwitch = nullptr;
  Image* _FpsSwitch = nullptr;
  Color onColor{1, 1, 1, 1};
  Color offColor{1, 1, 1, 1};
  GameObject* _Fps = nullptr;  // the frame-rate overlay's object
  GamePlay_Manager* _GamePlay_Manager = nullptr;

 private:
  void Apply();
};
