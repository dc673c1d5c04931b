// GamePlay_Props_Counter_UI_Manager: the resource panels behind the hub.
#include "GamePlay/UI/GamePlay_Props_Counter_UI_Manager.h"

#include "Engine/Reflect/Registry.h"
#include "GamePlay/Prop/Prop_Data_ScriptableObject.h"
#include "GamePlay/UI/Prop_Counter_UI_Panel_Info.h"
#include "Static_Events.h"

// Looks up the panel of a prop kind and forwards one of two events to it: a harvest, which carries
// an object and an amount, or a plain redraw. The manager holds no totals; the panel reads them
// from its prop data. Handlers are attached only while the component is enabled.
WK_REGISTER(GamePlay_Props_Counter_UI_Manager, Component) {
  t.Field("_PropCounter_UI_Panel_Infos", &GamePlay_Props_Counter_UI_Manager::_PropCounter_UI_Panel_Infos);
}

namespace {
using Self = GamePlay_Props_Counter_UI_Manager;
// UpdateCounter is overloaded, so the typed pointers choose the overload by signature. OnEnable
// and OnDisable share them, which keeps each Remove matched to its Add.
constexpr void (Self::*kHarvest)(GameObject*, int, Prop_Data_ScriptableObject*) = &Self::UpdateCounter;
constexpr void (Self::*kRedraw)(Prop_Data_ScriptableObject*) = &Self::UpdateCounter;
}  // namespace

void GamePlay_Props_Counter_UI_Manager::OnEnable() {
  Static_Events::Game_Play_Events.GamePlay_UI.Props_Counter.UpdateCounter.Add(this, kHarvest);
  Static_Events::Game_Play_Events.GamePlay_UI.Props_Counter.SimpleUpdateCounter.Add(this, kRedraw);
}

void GamePlay_Props_Counter_UI_Manager::OnDisable() {
  Static_Events::Game_Play_Events.GamePlay_UI.Props_Counter.UpdateCounter.Remove(this, kHarvest);
  Static_Events::Game_Play_Events.GamePlay_UI.Props_Counter.SimpleUpdateCounter.Remove(this, kRedraw);
}

// The first match in list order wins. Empty slots are skipped, and null data matches no panel, as
// IsEqual needs a panel with data of its own.
Prop_Counter_UI_Panel_Info* GamePlay_Props_Counter_UI_Manager::Find(Prop_Data_ScriptableObject* _Data) const {
  for (Prop_Counter_UI_Panel_Info* p : _PropCounter_UI_Panel_Infos)
    if (p && p->IsEqual(_Data)) return p;
  return nullptr;
}

void GamePlay_Props_Counter_UI_Manager::UpdateCounter(GameObject* obj, int Count,
                                                      Prop_Data_ScriptableObject* _Data) {
  // No callback is passed, as the resource panel ignores it and shows its new total at once.
  if (Prop_Counter_UI_Panel_Info* p = Find(_Data)) p->UpdateCounter(obj, Count, nullptr);
}

void GamePlay_Props_Counter_UI_Manager::UpdateCounter(Prop_Data_ScriptableObject* _Data) {
  if (Prop_Counter_UI_Panel_Info* p = Find(_Data)) p->UpdateCounter();
}
