// The species production managers.
#include "GamePlay/Animal/Species_Production_Managers.h"

#include "Engine/Reflect/Registry.h"
#include "GamePlay/Animal/Animal_Data_ScriptableObject.h"
#include "GamePlay/Animal_Waypoint_Manager.h"
#include "GamePlay/Pooling_Objects_Manager.h"
#include "GamePlay/UI/Upgrade/Upgrade_Data_Container_ScriptableObject.h"
#include "Static_Events.h"

// Connects each species' production manager to its own event group, so that requests for an animal
// or a pet reach the right manager. The shared base class subscribes and unsubscribes through the
// virtual `Group`, which is all that most species supply. `Start` sets a one-second timer whose
// end spawns an animal.
WK_REGISTER(Deer_Production_Manager, Animal_Production_Manager) {}
WK_REGISTER(Elephant_Production_Manager, Animal_Production_Manager) {}
WK_REGISTER(Rabbit_Production_Manager, Animal_Production_Manager) {}
WK_REGISTER(Tiger_Production_Manager, Animal_Production_Manager) {}

// The cast gives the object the same class as the method pointers. `OnDisable` must name the same
// pairs, or a disabled manager would stay subscribed.
void Species_Production_Manager::OnEnable() {
  Group().Get_Object.Add(static_cast<Animal_Production_Manager*>(this),
                         &Animal_Production_Manager::Get_Object);
  Group().Get_PetObject.Add(static_cast<Animal_Production_Manager*>(this),
                            &Animal_Production_Manager::Get_PetObject);
}

void Species_Production_Manager::OnDisable() {
  Group().Get_Object.Remove(static_cast<Animal_Production_Manager*>(this),
                            &Animal_Production_Manager::Get_Object);
  Group().Get_PetObject.Remove(static_cast<Animal_Production_Manager*>(this),
                               &Animal_Production_Manager::Get_PetObject);
}

void Species_Production_Manager::Start() {
  Animal_Production_Manager::Start();
  SetTimer(1.0f);
}

// Returned by reference, so that adding and removing handlers works on the shared group and not on
// a copy.
Species_Events& Deer_Production_Manager::Group() {
  return Static_Events::Animals.Deer_Events;
}
Species_Events& Elephant_Production_Manager::Group() {
  return Static_Events::Animals.Elephant_Events;
}
Species_Events& Rabbit_Production_Manager::Group() {
  return Static_Events::Animals.Rabbit_Events;
}
Species_Events& Tiger_Production_Manager::Group() {
  return Static_Events::Animals.Tiger_Events;
}

// Of the four managers only this one also initialises its species' upgrade data; a missing
// container is skipped.
void Rabbit_Production_Manager::Awake() {
  Animal_Production_Manager::Awake();
  if (_AnimalData && _AnimalData->UpgradeDataContainer) _AnimalData->UpgradeDataContainer->Initialiation();
}
