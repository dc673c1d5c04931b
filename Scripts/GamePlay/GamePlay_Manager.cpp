// GamePlay_Manager: frame rate, tween capacity, input enabled, hub getters.
#include "GamePlay/GamePlay_Manager.h"

#include "Engine/Core/World.h"
#include "Engine/Reflect/Registry.h"
#include "Engine/Tween/Tween.h"
#include "Engine/UI/Joystick.h"
#include "GameSetting_ScriptableObject.h"
#include "Static_Events.h"

// Sets up the scene in stages: Awake reserves room for child objects, OnEnable answers the hub's
// three getter events, and Start sets the frame rate and tween capacity before running the game
// settings' own initialisation. The joystick, this object and the clone parent are handed out
// through those events, which this component answers only while it is enabled.
WK_REGISTER(GamePlay_Manager, Component) {
  t.Field("_JoyStick", &GamePlay_Manager::_JoyStick);
  t.Field("_GameSetting", &GamePlay_Manager::_GameSetting);
  t.Field("_CloneParent", &GamePlay_Manager::_CloneParent);
  t.Operation("RetryButton", &GamePlay_Manager::RetryButton);
}

void GamePlay_Manager::Awake() {
  // Sounds of darts that hit play on here after their dart is put away: room for a volley.
  transform()->ReserveChildren(static_cast<size_t>(transform()->childCount()) + 32);
}

void GamePlay_Manager::OnEnable() {
  Static_Events::Game_Play_Events.GetJoyStick.Add(this, &GamePlay_Manager::GetJoyStick);
  Static_Events::Game_Play_Events.Get_Object.Add(this, &GamePlay_Manager::Get_Object);
  Static_Events::Game_Play_Events.Get_CloneParent.Add(this, &GamePlay_Manager::Get_CloneParent);
}

// Mirrors OnEnable entry for entry; a handler left behind could be called on a component that is
// disabled or gone.
void GamePlay_Manager::OnDisable() {
  Static_Events::Game_Play_Events.GetJoyStick.Remove(this, &GamePlay_Manager::GetJoyStick);
  Static_Events::Game_Play_Events.Get_Object.Remove(this, &GamePlay_Manager::Get_Object);
  Static_Events::Game_Play_Events.Get_CloneParent.Remove(this, &GamePlay_Manager::Get_CloneParent);
}

void GamePlay_Manager::Start() {
  Time::SetTargetFrameRate(60);
  Tween::SetCapacity(5000, 100);
  if (_GameSetting) _GameSetting->GamePlay_Initialization();
}

void GamePlay_Manager::RetryButton() { world()->LoadScene("GamePlay"); }
