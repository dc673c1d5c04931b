// Cash_UI_Panel_Info: the cash balance on the HUD.
#include "GamePlay/UI/Cash_UI_Panel_Info.h"

#include "Engine/Reflect/Registry.h"
#include "Engine/UI/Sprite.h"
#include "Engine/UI/Text.h"
#include "GameData/GameData.h"
#include "GamePlay/CurrencyData.h"
#include "Static_Events.h"

// Draws the cash balance as text when an event asks for it and leaves the flying icon to the
// inherited UpdateCounter. Handlers are attached only between OnEnable and OnDisable, so Start
// reads the balance from GameData once instead of waiting for the first event.
WK_REGISTER(Cash_UI_Panel_Info, Counter_UI_Panel_Info_Animation) {
  t.Field("cashSprite", &Cash_UI_Panel_Info::cashSprite);
}

void Cash_UI_Panel_Info::OnEnable() {
  Static_Events::Currency.Cash.UI.UpdateUI.Add(this, &Cash_UI_Panel_Info::Update_UI);
  // The cast gives the object the same class as the method pointer; OnDisable has to pass the same
  // pair to take the handler off again.
  Static_Events::Currency.Cash.UI.updateCounter.Add(static_cast<Counter_UI_Panel_Info_Animation*>(this),
                                                    &Counter_UI_Panel_Info_Animation::UpdateCounter);
}

void Cash_UI_Panel_Info::OnDisable() {
  Counter_UI_Panel_Info_Animation::OnDisable();
  Static_Events::Currency.Cash.UI.UpdateUI.Remove(this, &Cash_UI_Panel_Info::Update_UI);
  Static_Events::Currency.Cash.UI.updateCounter.Remove(static_cast<Counter_UI_Panel_Info_Animation*>(this),
                                                       &Counter_UI_Panel_Info_Animation::UpdateCounter);
}

void Cash_UI_Panel_Info::Start() {
  Counter_UI_Panel_Info_Animation::Start();
  Update_UI(GameData::Get_Currency());
}

void Cash_UI_Panel_Info::Update_UI(double Count) {
  // The number becomes plain text first, because ConvertedCurrency shortens text.
  if (_Counter_Text) _Counter_Text->SetText(CurrencyData::ConvertedCurrency(GameData::DoubleText(Count)));
}
