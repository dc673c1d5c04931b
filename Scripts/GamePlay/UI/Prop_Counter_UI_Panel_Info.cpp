// Prop_Counter_UI_Panel_Info: harvests into the saved totals and onto the HUD.
#include "GamePlay/UI/Prop_Counter_UI_Panel_Info.h"

#include "Engine/Reflect/Registry.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/Sprite.h"
#include "GamePlay/Currency/Currency_Data_ScriptableObject.h"
#include "GamePlay/Prop/Prop_Data_ScriptableObject.h"

// Adds a harvest to the total in _PropData, has the base class fly the icon, then draws the total
// read back from _PropData. The panel keeps no count itself, so every redraw asks the data again.
WK_REGISTER(Prop_Counter_UI_Panel_Info, Counter_UI_Panel_Info_Animation) {
  t.Field("_PropData", &Prop_Counter_UI_Panel_Info::_PropData);
}

void Prop_Counter_UI_Panel_Info::Initialization() {
  if (_Icon_Image) {
    _Icon_Image->SetSprite(GetIcon());
    _Icon_Image->SetNativeSize();
  }
  if (_PropData) Update_UI(_PropData->GetTotal());
}

void Prop_Counter_UI_Panel_Info::UpdateCounter(GameObject* animal, int value,
                                               std::function<void(double)> /*CompleteFunc*/) {
  if (!_PropData) return;
  _PropData->Add_SaveData(value);
  Counter_UI_Panel_Info_Animation::UpdateCounter(animal, value, nullptr);
  // Must follow the base call, which sets the row by the gain alone: a gain of 0 with a total of 5
  // takes the panel out, and this puts it back.
  Update_UI(_PropData->GetTotal());
}

void Prop_Counter_UI_Panel_Info::UpdateCounter() {
  if (_PropData) Update_UI(_PropData->GetTotal());
}

bool Prop_Counter_UI_Panel_Info::IsEqual(const ScriptableObject* s) {
  // The first test stops a panel without data from matching a null asset.
  return _PropData && _PropData == s;
}

Sprite* Prop_Counter_UI_Panel_Info::GetIcon() {
  return _PropData && _PropData->Data ? _PropData->Data->Pub_Big_Currency_Sprite : nullptr;
}
