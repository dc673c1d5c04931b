// Customer_Pet_Handler.
#include "GamePlay/Character/Customer/Customer_Pet_Handler.h"

#include <algorithm>

#include "Engine/Physics/CapsuleCollider.h"
#include "Engine/Reflect/Registry.h"
#include "GamePlay/Animal/Animal_Data_ScriptableObject.h"
#include "GamePlay/Animal/Pet/Animal_Pet_AnimatorController.h"
#include "GamePlay/Animal/Pet/Animal_Pet_Handler.h"
#include "GamePlay/Character/Customer/Customer_Communicator.h"
#include "GamePlay/Environment Info/Cage/Animal_Capture_Place_Handler.h"
#include "GameSetting_ScriptableObject.h"
#include "Sound/Sounds_Data_ScriptableObject.h"

// Takes pets from a cage's capture place and keeps them in one shared list until the customer
// gives them up. ResetMe has to run before Handle_Pet, because it fills the queue of anchors that
// the pets are attached to. Handle_Pet can be called again while pets are still wanted, and the
// animation and release methods then work on the whole list, while the queue distance and position
// read just its first pet.
WK_REGISTER(Customer_Pet_Handler, Component) {
  t.Field("_CustomerCommunicator", &Customer_Pet_Handler::_CustomerCommunicator);
  t.Field("_PetsPositions", &Customer_Pet_Handler::_PetsPositions);
}

void Customer_Pet_Handler::Awake() {
  animal_Pet_Handlers.reserve(4);
  _PositionsQueue.reserve(_PetsPositions.size());
}

void Customer_Pet_Handler::ResetMe() {
  _NumberOfPets = 1;
  _CurrentNumberOfPets = 1;
  // Works on a copy, so handing out anchors leaves _PetsPositions whole for the next customer run.
  _PositionsQueue.assign(_PetsPositions.begin(), _PetsPositions.end());
  _QueueHead = 0;
  animal_Pet = nullptr;
  animal_Capture_Place_Handler = nullptr;
  // This drops the pointers only. Pets still on the lead have to go through Release_Animal first,
  // or nothing here can reach them afterwards.
  animal_Pet_Handlers.clear();
}

std::vector<Animal_Pet_Handler*>& Customer_Pet_Handler::Handle_Pet(GameObject* cage) {
  animal_Capture_Place_Handler = cage ? cage->GetComponent<Animal_Capture_Place_Handler>() : nullptr;
  Customer_SoundsData_ScriptableObject* sounds = nullptr;
  AudioSource* source = nullptr;
  if (_CustomerCommunicator) {
    source = _CustomerCommunicator->Pub_AudioSource;
    if (_CustomerCommunicator->Pub_GameSetting && _CustomerCommunicator->Pub_GameSetting->SoundsData)
      sounds = _CustomerCommunicator->Pub_GameSetting->SoundsData->Customer_SoundsData;
  }
  // The wanted count falls inside the loop, so the number of tries is fixed beforehand. With 3
  // wanted, testing the live count would stop after two pets, at i = 2 against a count of 1.
  const int attempts = _CurrentNumberOfPets;
  for (int i = 0; i < attempts; ++i) {
    animal_Pet = animal_Capture_Place_Handler ? animal_Capture_Place_Handler->Get_Animal() : nullptr;
    // A miss leaves the wanted count alone, so a later call tries just for the rest: 2 wanted and
    // 1 taken leaves 1.
    if (!animal_Pet) {
      if (sounds) sounds->Play_DissapointedSound(source);
      continue;
    }
    _CurrentNumberOfPets = std::max(0, _CurrentNumberOfPets - 1);
    animal_Pet_Handlers.push_back(animal_Pet);
    // When the anchors run out, further pets hang on the customer's own object.
    GameObject* anchor = _QueueHead < _PositionsQueue.size() ? _PositionsQueue[_QueueHead++] : gameObject();
    Transform* t = animal_Pet->transform();
    t->SetParent(anchor->transform(), false);
    const float behind = animal_Pet->_AnimalData ? animal_Pet->_AnimalData->Pet_Distance_From_Customer : 0.0f;
    t->SetLocalPosition(Vec3(0, 0, behind));
    t->SetLocalRotation(Quat(1, 0, 0, 0));
    Lead(animal_Pet, true);
    animal_Pet->Walk();
    if (sounds) sounds->Play_BuySound(source);
  }
  // The caller gets the member list itself, including pets from earlier calls; Release_Animal and
  // ResetMe empty it.
  return animal_Pet_Handlers;
}

void Customer_Pet_Handler::Release_Animal() {
  for (Animal_Pet_Handler* pet : animal_Pet_Handlers)
    if (pet) {
      // The body goes off before the pet is handed back, so it does not return to the pool solid.
      Lead(pet, false);
      pet->ReleaseMe();
    }
  animal_Pet_Handlers.clear();
}

void Customer_Pet_Handler::Lead(Animal_Pet_Handler* pet, bool on) {
  // A pet on the lead has a solid body: the keeper cannot walk through it. In its cage it stands
  // on its spot and needs none. It is no walker of the crowd: as an obstacle there it pushed
  // its own customer and the queue behind off their way, and the park stopped being served.
  if (CapsuleCollider* body = pet->gameObject()->GetComponentInChildren<CapsuleCollider>(true))
    body->gameObject()->SetActive(on);
}

void Customer_Pet_Handler::PlayAnimation(int value) {
  for (Animal_Pet_Handler* pet : animal_Pet_Handlers) {
    if (!pet) continue;
    if (Animal_Pet_AnimatorController* a = pet->Get_AnimalPet_AnimatorController()) {
      if (value == 1)
        a->PlayWalk();
      else
        a->PlayIdle();
    }
  }
}

float Customer_Pet_Handler::Minimum_Distance() const {
  // A customer without a pet, or with one lacking data, keeps a distance of 1.
  if (animal_Pet_Handlers.empty() || !animal_Pet_Handlers.front() ||
      !animal_Pet_Handlers.front()->_AnimalData)
    return 1;
  return animal_Pet_Handlers.front()->_AnimalData->Line_Distance_From_Customer;
}

GameObject* Customer_Pet_Handler::GetPosition() const {
  return animal_Pet_Handlers.empty() || !animal_Pet_Handlers.front()
             ? nullptr
             : animal_Pet_Handlers.front()->gameObject();
}
