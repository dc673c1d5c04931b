// Prop_Growth_Handler.
#include "GamePlay/Prop/Prop_Growth_Handler.h"

#include "Engine/Reflect/Registry.h"
#include "GamePlay/Prop/Prop_Handler.h"

// Brings a felled prop back when its timer ends: it activates the prop first, then starts the
// rise.
WK_REGISTER(Prop_Growth_Handler, Timer_Update) {}

void Prop_Growth_Handler::GrowBack() {
  if (!_PropObject) return;
  _PropObject->gameObject()->SetActive(true);  // enabling resets the prop
  _PropObject->ReGrowAnimation();
}
