// Routes harvests to the resource panels: serves Props_Counter.UpdateCounter (add and animate)
// and Props_Counter.SimpleUpdateCounter (redraw) while enabled. A prop kind without a panel is
// ignored.
#pragma once

#include <vector>

#include "Engine/Core/Component.h"

class Prop_Counter_UI_Panel_Info;
class Prop_Data_ScriptableObject;

class GamePlay_Props_Counter_UI_Manager : public Component {
 public:
  void OnEnable() override;
  void OnDisable() override;

  void UpdateCounter(GameObject* obj, int Count, Prop_Data_ScriptableObject* _Data);
  void UpdateCounter(Prop_Data_ScriptableObject* _Data);

  std::vector<Prop_Counter_UI_Panel_Info*> _PropCounter_UI_Panel_Infos;

 private:
  Prop_Counter_UI_Panel_Info* Find(Prop_Data_ScriptableObject* _Data) const;
};
