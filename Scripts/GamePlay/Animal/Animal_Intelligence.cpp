// Animal_Intelligence.
#include "GamePlay/Animal/Animal_Intelligence.h"

#include "Engine/Audio/AudioSource.h"
#include "Engine/Reflect/Registry.h"
#include "GamePlay/Animal/Animal_Communicator.h"
#include "GamePlay/Animal/Animal_HealthInfo.h"
#include "GamePlay/Generic_Trigger_Enter.h"
#include "GameSetting_ScriptableObject.h"
#include "Tags.h"

// Listens to the sensing zones around an animal and sends it running when the keeper enters one.
// OnEnable subscribes to each zone and OnDisable removes the same handlers, so the two must stay
// paired. Death switches the zones off through EnableDisable.
WK_REGISTER(Animal_Intelligence, Component) {
  t.Field("_GenericTriggerEnters", &Animal_Intelligence::_GenericTriggerEnters);
  t.Field("_AnimalCommunicator", &Animal_Intelligence::_AnimalCommunicator);
  t.Field("_GameSetting", &Animal_Intelligence::_GameSetting);
  t.Field("_AudioSource", &Animal_Intelligence::_AudioSource);
}

// A missing communicator counts as not alive, which lets _OnTriggerEnter use the pointer without a
// check of its own.
bool Animal_Intelligence::IsAlive() const {
  return _AnimalCommunicator && !_AnimalCommunicator->IsDead();
}

void Animal_Intelligence::OnEnable() {
  length = static_cast<int>(_GenericTriggerEnters.size());
  for (Generic_Trigger_Enter* zone : _GenericTriggerEnters) {
    if (!zone) continue;
    // Zones turned off by Death come back on here when the animal is used again.
    zone->gameObject()->SetActive(true);
    // Both handlers are virtual, so a call through these member pointers reaches a derived class's
    // override.
    zone->Trigger_Enter_Event.Add(this, &Animal_Intelligence::_OnTriggerEnter);
    zone->Trigger_Exit_Event.Add(this, &Animal_Intelligence::_OnTriggerExit);
  }
}

void Animal_Intelligence::OnDisable() {
  length = static_cast<int>(_GenericTriggerEnters.size());
  for (Generic_Trigger_Enter* zone : _GenericTriggerEnters) {
    if (!zone) continue;
    zone->Trigger_Enter_Event.Remove(this, &Animal_Intelligence::_OnTriggerEnter);
    zone->Trigger_Exit_Event.Remove(this, &Animal_Intelligence::_OnTriggerExit);
  }
}

void Animal_Intelligence::_OnTriggerEnter(GameObject* other) {
  if (other && other->CompareTag(Tags::Player) && IsAlive()) _AnimalCommunicator->FindTarget(true);
}

// Leaving a zone has no effect here; derived classes can override it.
void Animal_Intelligence::_OnTriggerExit(GameObject* /*other*/) {}

bool Animal_Intelligence::OwnObject(GameObject* o) {
  return o && _AnimalCommunicator && _AnimalCommunicator->Pub_AnimalHealthInfo &&
         _AnimalCommunicator->Pub_AnimalHealthInfo->gameObject() == o;
}

void Animal_Intelligence::EnableDisable(bool value) {
  length = static_cast<int>(_GenericTriggerEnters.size());
  for (Generic_Trigger_Enter* zone : _GenericTriggerEnters)
    if (zone) zone->gameObject()->SetActive(value);
}
