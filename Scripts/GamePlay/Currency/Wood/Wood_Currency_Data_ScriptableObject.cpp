// Wood balance and its HUD refresh.
#include "GamePlay/Currency/Wood/Wood_Currency_Data_ScriptableObject.h"

#include "Engine/Reflect/Registry.h"
#include "GameData/GameData.h"
#include "GamePlay/Prop/Prop_Data_ScriptableObject.h"
#include "Static_Events.h"

// Keeps no balance of its own: reads and writes go through GameData's wood accessors, so the saved
// total is the one source. Adding and removing pass that getter and setter pair to the base
// helpers. The bodies here request no redraw, which is left to the two update methods.
WK_REGISTER(Wood_Currency_Data_ScriptableObject, Currency_Data_ScriptableObject) {
  t.Field("_Prop_Data", &Wood_Currency_Data_ScriptableObject::_Prop_Data);
}

void Wood_Currency_Data_ScriptableObject::AddCurrency(double amount) {
  AddTo(&GameData::Get_Wood, &GameData::Set_Wood, amount);
}
void Wood_Currency_Data_ScriptableObject::RemoveCurrency(double amount) {
  RemoveFrom(&GameData::Get_Wood, &GameData::Set_Wood, amount);
}
double Wood_Currency_Data_ScriptableObject::GetCurrency() {
  return GameData::Get_Wood();
}
bool Wood_Currency_Data_ScriptableObject::CanBuy(double /*amount*/) {
  return GameData::Get_Wood() > 0;
}
void Wood_Currency_Data_ScriptableObject::UpdateUI(double /*amount*/) {
  Static_Events::Game_Play_Events.GamePlay_UI.Props_Counter.SimpleUpdateCounter(_Prop_Data);
}
// Same request as UpdateUI, because the counter is given the prop asset and no number.
void Wood_Currency_Data_ScriptableObject::AutoUpdateUI() {
  Static_Events::Game_Play_Events.GamePlay_UI.Props_Counter.SimpleUpdateCounter(_Prop_Data);
}
Currency_Info* Wood_Currency_Data_ScriptableObject::Object3DFetch() {
  return Static_Events::Currency.Wood.GetCash();
}
