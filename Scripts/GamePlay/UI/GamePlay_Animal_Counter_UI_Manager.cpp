// GamePlay_Animal_Counter_UI_Manager: the animal panels behind the hub.
#include "GamePlay/UI/GamePlay_Animal_Counter_UI_Manager.h"

#include "Engine/Reflect/Registry.h"
#include "GamePlay/UI/Animal_Counter_UI_Panel_Info.h"
#include "Static_Events.h"

// Finds the panel of a species and passes the event on to it; the panel itself does the counting
// and drawing. Both event handlers go through Get_AnimalCounter, which is also served as an event
// so that other code can reach a panel. OnDisable mirrors OnEnable and must list the same
// handlers.
WK_REGISTER(GamePlay_Animal_Counter_UI_Manager, Component) {
  t.Field("_Animal_Counter_UI_Panel_Infos",
          &GamePlay_Animal_Counter_UI_Manager::_Animal_Counter_UI_Panel_Infos);
}

void GamePlay_Animal_Counter_UI_Manager::OnEnable() {
  // Taken by reference, since handlers added to a copy would never hear the shared events.
  auto& ev = Static_Events::Game_Play_Events.GamePlay_UI.Animal_Counter;
  ev.UpdateCounter.Add(this, &GamePlay_Animal_Counter_UI_Manager::UpdateCounter);
  ev.CaptureUpdate.Add(this, &GamePlay_Animal_Counter_UI_Manager::CaptureUpdate);
  ev.Get_AnimalCounter.Add(this, &GamePlay_Animal_Counter_UI_Manager::Get_AnimalCounter);
}

void GamePlay_Animal_Counter_UI_Manager::OnDisable() {
  auto& ev = Static_Events::Game_Play_Events.GamePlay_UI.Animal_Counter;
  ev.UpdateCounter.Remove(this, &GamePlay_Animal_Counter_UI_Manager::UpdateCounter);
  ev.CaptureUpdate.Remove(this, &GamePlay_Animal_Counter_UI_Manager::CaptureUpdate);
  ev.Get_AnimalCounter.Remove(this, &GamePlay_Animal_Counter_UI_Manager::Get_AnimalCounter);
}

Animal_Counter_UI_Panel_Info* GamePlay_Animal_Counter_UI_Manager::Get_AnimalCounter(
    Animal_Data_ScriptableObject* animal_Data) {
  // Empty slots are skipped, and a null species finds nothing because Is_Match rejects null. With
  // two panels for one species, the earlier one in the list gets all updates.
  for (Animal_Counter_UI_Panel_Info* p : _Animal_Counter_UI_Panel_Infos)
    if (p && p->Is_Match(animal_Data)) return p;
  return nullptr;
}

void GamePlay_Animal_Counter_UI_Manager::UpdateCounter(GameObject* obj, int Count,
                                                       Animal_Data_ScriptableObject* animal_Data) {
  // The object goes along because the panel needs to know where the pick-up happened; a hand-over
  // passes just the number.
  if (Animal_Counter_UI_Panel_Info* p = Get_AnimalCounter(animal_Data)) p->UpdateAnimal(obj, Count);
}

void GamePlay_Animal_Counter_UI_Manager::CaptureUpdate(int Count, Animal_Data_ScriptableObject* animal_Data) {
  if (Animal_Counter_UI_Panel_Info* p = Get_AnimalCounter(animal_Data)) p->CaptureUpdate(Count);
}
