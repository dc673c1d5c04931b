// Fiber_Info: the fibre pickup's hub calls.
#include "GamePlay/Currency/Fiber/Fiber_Info.h"

#include "Engine/Reflect/Registry.h"
#include "GamePlay/Prop/Prop_Data_ScriptableObject.h"
#include "Static_Events.h"

// Sends a fibre pickup's release and credit to the fibre hub group, and its HUD refresh to the
// props counter, which takes the prop asset instead of a number.
WK_REGISTER(Fiber_Info, Currency_Info) {
  t.Field("_PropData", &Fiber_Info::_PropData);
}

void Fiber_Info::ReleaseMe() {
  Static_Events::Currency.Fiber.Release(gameObject());
}
void Fiber_Info::AddCash() {
  Static_Events::Currency.Fiber.AddCash(_Amount);
}
void Fiber_Info::UpdateCurrency() {
  Static_Events::Game_Play_Events.GamePlay_UI.Props_Counter.SimpleUpdateCounter(_PropData);
}
