// Stone balance and its HUD refresh.
#include "GamePlay/Currency/Stone/Stone_Currency_Data_ScriptableObject.h"

#include "Engine/Reflect/Registry.h"
#include "GameData/GameData.h"
#include "GamePlay/Prop/Prop_Data_ScriptableObject.h"
#include "Static_Events.h"

// Applies the shared balance rules to the stone accessors of GameData, so reads and changes go
// straight to the store. Changing the balance does not redraw anything; the caller follows up with
// one of the two UI methods.
WK_REGISTER(Stone_Currency_Data_ScriptableObject, Currency_Data_ScriptableObject) {
  t.Field("_Prop_Data", &Stone_Currency_Data_ScriptableObject::_Prop_Data);
}

void Stone_Currency_Data_ScriptableObject::AddCurrency(double amount) {
  AddTo(&GameData::Get_Stone, &GameData::Set_Stone, amount);
}
// Asking for more than is stored empties the balance: 4 minus 10 is saved as 0.
void Stone_Currency_Data_ScriptableObject::RemoveCurrency(double amount) {
  RemoveFrom(&GameData::Get_Stone, &GameData::Set_Stone, amount);
}
double Stone_Currency_Data_ScriptableObject::GetCurrency() {
  return GameData::Get_Stone();
}
bool Stone_Currency_Data_ScriptableObject::CanBuy(double /*amount*/) {
  return GameData::Get_Stone() > 0;
}
void Stone_Currency_Data_ScriptableObject::UpdateUI(double /*amount*/) {
  Static_Events::Game_Play_Events.GamePlay_UI.Props_Counter.SimpleUpdateCounter(_Prop_Data);
}
// Same call as UpdateUI, since the counter is given the prop asset and no value in either case.
void Stone_Currency_Data_ScriptableObject::AutoUpdateUI() {
  Static_Events::Game_Play_Events.GamePlay_UI.Props_Counter.SimpleUpdateCounter(_Prop_Data);
}
Currency_Info* Stone_Currency_Data_ScriptableObject::Object3DFetch() {
  return Static_Events::Currency.Stone.GetCash();
}
