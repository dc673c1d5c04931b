// Wood_Info: the wood pickup's hub calls.
#include "GamePlay/Currency/Wood/Wood_Info.h"

#include "Engine/Reflect/Registry.h"
#include "GamePlay/Prop/Prop_Data_ScriptableObject.h"
#include "Static_Events.h"

// Routes release and credit through the wood hub group, while the redraw goes to the props counter
// and is keyed by `_PropData`; the pickup itself stores no balance and no manager pointer.
WK_REGISTER(Wood_Info, Currency_Info) {
  t.Field("_PropData", &Wood_Info::_PropData);
}

void Wood_Info::ReleaseMe() {
  Static_Events::Currency.Wood.Release(gameObject());
}
void Wood_Info::AddCash() {
  Static_Events::Currency.Wood.AddCash(_Amount);
}
void Wood_Info::UpdateCurrency() {
  Static_Events::Game_Play_Events.GamePlay_UI.Props_Counter.SimpleUpdateCounter(_PropData);
}
