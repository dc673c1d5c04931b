// GamePlay_UI_Manager: hides the HUD until the scene's first frame has laid out the counters.
#include "GamePlay/UI/GamePlay_UI_Manager.h"

#include "Engine/Reflect/Registry.h"
#include "Engine/UI/Canvas.h"

WK_REGISTER(GamePlay_UI_Manager, Timer_Update) {
  t.Field("_Canvas", &GamePlay_UI_Manager::_Canvas);
}

void GamePlay_UI_Manager::Awake() {
  if (_Canvas) _Canvas->drawn = false;
}

// First-frame calls all run before any per-frame call, so a zero count-down fires in this same
// frame's per-frame pass, after every panel has taken its place.
void GamePlay_UI_Manager::Start() {
  SetTimer(0);
}

void GamePlay_UI_Manager::Timer_Complete() {
  if (_Canvas) _Canvas->drawn = true;
}
