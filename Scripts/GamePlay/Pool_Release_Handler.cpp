// Pool_Release_Handler.
#include "GamePlay/Pool_Release_Handler.h"

#include "Engine/Reflect/Registry.h"
#include "Engine/Tween/Tween.h"
#include "GamePlay/Pooling_Objects_Manager.h"

// Returns a pooled object to its pool when the timer set by Initialization runs out; without a
// pool the timer ends with no effect.
WK_REGISTER(Pool_Release_Handler, Timer_Update) {
  t.Field("_Pooling_Objects_Manager", &Pool_Release_Handler::_Pooling_Objects_Manager);
}

void Pool_Release_Handler::Initialization(Pooling_Objects_Manager* pooling_Objects_Manager, float time) {
  _Pooling_Objects_Manager = pooling_Objects_Manager;
  SetTimer(time);
}

void Pool_Release_Handler::Timer_Complete() {
  if (_Pooling_Objects_Manager) _Pooling_Objects_Manager->Release(gameObject());
}

// Release deactivates the object, so tweens on its transform stop here before it is handed out
// again.
void Pool_Release_Handler::OnDisable() { Tween::Pause(transform()); }
