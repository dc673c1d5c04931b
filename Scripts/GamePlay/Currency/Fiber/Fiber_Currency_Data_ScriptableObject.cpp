// Fiber balance and its HUD refresh.
#include "GamePlay/Currency/Fiber/Fiber_Currency_Data_ScriptableObject.h"

#include "Engine/Reflect/Registry.h"
#include "GameData/GameData.h"
#include "GamePlay/Prop/Prop_Data_ScriptableObject.h"
#include "Static_Events.h"

// Keeps the fibre balance in GameData through its own accessor pair, using the add and remove
// rules of the base. Pickups come from the fibre hub group, while the display goes through the
// shared props counter, which is told which resource to redraw by _Prop_Data.
WK_REGISTER(Fiber_Currency_Data_ScriptableObject, Currency_Data_ScriptableObject) {
  t.Field("_Prop_Data", &Fiber_Currency_Data_ScriptableObject::_Prop_Data);
}

void Fiber_Currency_Data_ScriptableObject::AddCurrency(double amount) {
  AddTo(&GameData::Get_Fiber, &GameData::Set_Fiber, amount);
}
// Stops at zero: removing 5 from 3 stores 0.
void Fiber_Currency_Data_ScriptableObject::RemoveCurrency(double amount) {
  RemoveFrom(&GameData::Get_Fiber, &GameData::Set_Fiber, amount);
}
double Fiber_Currency_Data_ScriptableObject::GetCurrency() {
  return GameData::Get_Fiber();
}
bool Fiber_Currency_Data_ScriptableObject::CanBuy(double /*amount*/) {
  return GameData::Get_Fiber() > 0;
}
// The amount is ignored because the counter receives only the prop asset; unlike cash, a caller
// cannot choose the number shown.
void Fiber_Currency_Data_ScriptableObject::UpdateUI(double /*amount*/) {
  Static_Events::Game_Play_Events.GamePlay_UI.Props_Counter.SimpleUpdateCounter(_Prop_Data);
}
void Fiber_Currency_Data_ScriptableObject::AutoUpdateUI() {
  Static_Events::Game_Play_Events.GamePlay_UI.Props_Counter.SimpleUpdateCounter(_Prop_Data);
}
Currency_Info* Fiber_Currency_Data_ScriptableObject::Object3DFetch() {
  return Static_Events::Currency.Fiber.GetCash();
}
