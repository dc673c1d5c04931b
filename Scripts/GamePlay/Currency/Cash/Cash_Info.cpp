// Cash_Info: the cash note's hub calls.
#include "GamePlay/Currency/Cash/Cash_Info.h"

#include "Engine/Reflect/Registry.h"
#include "GameData/GameData.h"
#include "Static_Events.h"

// Routes a cash note's release, credit and HUD refresh to the cash hub group; the inherited flight
// code calls these overrides when its timer fires.
WK_REGISTER(Cash_Info, Currency_Info) {}

void Cash_Info::ReleaseMe() {
  Static_Events::Currency.Cash.Release(gameObject());
}
void Cash_Info::AddCash() {
  Static_Events::Currency.Cash.AddCash(_Amount);
}
void Cash_Info::UpdateCurrency() {
  Static_Events::Currency.Cash.UI.UpdateUI(GameData::Get_Currency());
}
