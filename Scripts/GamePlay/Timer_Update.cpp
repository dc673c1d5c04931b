// Timer_Update count-down.
#include "GamePlay/Timer_Update.h"

#include "Engine/Core/World.h"
#include "Engine/Reflect/Registry.h"

WK_REGISTER(Timer_Update, Component) {
  t.Field("_Timer", &Timer_Update::_Timer);
  t.Field("_StartTimer", &Timer_Update::_StartTimer);
  t.Operation("StopTimer", &Timer_Update::StopTimer);
}

void Timer_Update::Update() {
  if (!_StartTimer) return;
  _Timer -= Time::deltaTime();
  if (_Timer <= 0) {
    // Cleared before the call so that a completion may re-arm the timer.
    _StartTimer = false;
    Timer_Complete();
  }
}

void Timer_Update::Timer_Complete() {
  if (_CompleteFunc) _CompleteFunc();
}
