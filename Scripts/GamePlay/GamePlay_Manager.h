// Start-up of the gameplay scene and the scene-wide getters: the joystick, its own object and
// the clone parent under which spawned objects are placed. Also the retry control's target.
#pragma once

#include "Engine/Core/Component.h"

class Joystick;
class GameSetting_ScriptableObject;

class GamePlay_Manager : public Component {
 public:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;

  Joystick* GetJoyStick() { return _JoyStick; }
  GameObject* Get_Object() { return gameObject(); }
  GameObject* Get_CloneParent() { return _CloneParent; }
  // Reloads the gameplay scene (bound to the retry control).
  void RetryButton();

  Joystick* _JoyStick = nullptr;
  GameSetting_ScriptableObject* _GameSetting = nullptr;
  GameObject* _CloneParent = nullptr;
};
