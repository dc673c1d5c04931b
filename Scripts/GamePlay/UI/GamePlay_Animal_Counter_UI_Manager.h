// Routes carried-animal changes to the animal panels: serves Animal_Counter.UpdateCounter
// (pick-up), CaptureUpdate (hand-over to a cage) and Get_AnimalCounter while enabled. A
// species without a panel is ignored, and its count is then not saved.
#pragma once

#include <vector>

#include "Engine/Core/Component.h"

class Animal_Counter_UI_Panel_Info;
class Animal_Data_ScriptableObject;

class GamePlay_Animal_Counter_UI_Manager : public Component {
 public:
  void OnEnable() override;
  void OnDisable() override;

  void UpdateCounter(GameObject* obj, int Count, Animal_Data_ScriptableObject* animal_Data);
  void CaptureUpdate(int Count, Animal_Data_ScriptableObject* animal_Data);
  // The first panel of the species, or none.
  Animal_Counter_UI_Panel_Info* Get_AnimalCounter(Animal_Data_ScriptableObject* animal_Data);

  std::vector<Animal_Counter_UI_Panel_Info*> _Animal_Counter_UI_Panel_Infos;
};
