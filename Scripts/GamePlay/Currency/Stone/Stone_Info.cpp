// Stone_Info: the stone pickup's hub calls.
#include "GamePlay/Currency/Stone/Stone_Info.h"

#include "Engine/Reflect/Registry.h"
#include "GamePlay/Prop/Prop_Data_ScriptableObject.h"
#include "Static_Events.h"

// Forwards the pickup's calls to static hubs, so it needs no pointer to its manager; crediting
// `_Amount` and redrawing the counter are separate calls, and neither method here triggers the
// other.
WK_REGISTER(Stone_Info, Currency_Info) {
  t.Field("_PropData", &Stone_Info::_PropData);
}

void Stone_Info::ReleaseMe() {
  Static_Events::Currency.Stone.Release(gameObject());
}
void Stone_Info::AddCash() {
  Static_Events::Currency.Stone.AddCash(_Amount);
}
void Stone_Info::UpdateCurrency() {
  Static_Events::Game_Play_Events.GamePlay_UI.Props_Counter.SimpleUpdateCounter(_PropData);
}
