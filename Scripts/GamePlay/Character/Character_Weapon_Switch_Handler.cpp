// Character_Weapon_Switch_Handler.
#include "GamePlay/Character/Character_Weapon_Switch_Handler.h"

#include <algorithm>
#include <cmath>

#include "Engine/Reflect/Registry.h"
#include "GameData/GameData.h"
#include "GamePlay/Animal/Animal_Communicator.h"
#include "GamePlay/Animal/Animal_Data_ScriptableObject.h"
#include "GamePlay/Animal/Animal_Detector.h"
#include "GamePlay/Animal/Animal_HealthInfo.h"
#include "GamePlay/Character/Character_Animal_Collection_Handler.h"
#include "GamePlay/Character/Character_AnimatorController.h"
#include "GamePlay/Character/Character_Communicator.h"
#include "GamePlay/Character/Character_Weapon_Handler.h"
#include "GamePlay/Character/Player/Player_Data_ScriptableObject.h"
#include "GamePlay/Generic_Trigger_Enter.h"
#include "Integer_ScriptableObject.h"
#include "Tags.h"

// Contact with an animal starts its death animation, or shows a message when the species is at its
// limit; leaving contact stops that animation. Attack swings the matching weapon, queues the
// animal and sets a delay. When the delay ends, Timer_Complete hands the dead animals in the queue
// to the collection handler, resets the keeper's pose and closes the weapon.
WK_REGISTER(Character_Weapon_Switch_Handler, Timer_Update) {
  t.Field("_Weapons", &Character_Weapon_Switch_Handler::_Weapons);
  t.Field("_CharacterCommunicator", &Character_Weapon_Switch_Handler::_CharacterCommunicator);
  t.Field("_Collider", &Character_Weapon_Switch_Handler::_Collider);
}

void Character_Weapon_Switch_Handler::OnEnable() {
  // Makes room for 16 captures up front; the list can still grow beyond that.
  _Captures.reserve(16);
  if (!_Collider) return;
  _Collider->Trigger_Enter_Event.Add(this, &Character_Weapon_Switch_Handler::_OnTriggerEnter);
  _Collider->Trigger_Exit_Event.Add(this, &Character_Weapon_Switch_Handler::_OnTriggerExit);
}

void Character_Weapon_Switch_Handler::OnDisable() {
  if (!_Collider) return;
  _Collider->Trigger_Enter_Event.Remove(this, &Character_Weapon_Switch_Handler::_OnTriggerEnter);
  _Collider->Trigger_Exit_Event.Remove(this, &Character_Weapon_Switch_Handler::_OnTriggerExit);
}

void Character_Weapon_Switch_Handler::_OnTriggerEnter(GameObject* other) {
  if (!other || !other->CompareTag(Tags::Animal)) return;
  Animal_Detector* detector = other->GetComponent<Animal_Detector>();
  // The collider belongs to the detector, which leads to the animal's communicator. A tagged
  // object without that chain is ignored.
  Animal_Communicator* animal = detector ? detector->_Animal_Communicator : nullptr;
  if (!animal || !animal->Pub_AnimalHealthInfo) return;
  Animal_Data_ScriptableObject* data = animal->Pub_AnimalData;
  Animal_HealthInfo* health = animal->Pub_AnimalHealthInfo;
  // The limit is checked before any hit: with a limit of 5 and 5 already held, the animal only
  // shows its message and takes no damage. Species data that is missing means no limit.
  if (data && GameData::Get_Animal(data->Id) >= data->MaximumCaptureLimit()) {
    health->MaxText();
    return;
  }
  // An animal already at zero health must not start dying a second time.
  if (health->_Health <= 0) return;
  // Without player data a hit counts as 1.
  const int damage = _CharacterCommunicator && _CharacterCommunicator->Pub_PlayerData
                         ? _CharacterCommunicator->Pub_PlayerData->Damage
                         : 1;
  health->PlayDeathAnimation(damage, _CharacterCommunicator ? _CharacterCommunicator->gameObject() : nullptr);
}

void Character_Weapon_Switch_Handler::_OnTriggerExit(GameObject* other) {
  if (!other || !other->CompareTag(Tags::Animal)) return;
  Animal_Detector* detector = other->GetComponent<Animal_Detector>();
  // Called for any animal that leaves, including one that was turned away at the limit on entry.
  if (detector && detector->_Animal_Communicator && detector->_Animal_Communicator->Pub_AnimalHealthInfo)
    detector->_Animal_Communicator->Pub_AnimalHealthInfo->Stop_DeathAnimation();
}

// Compares Ids rather than pointers, so two separate assets with the same Id match. The first
// match in _Weapons wins, and a null kind or no match gives null.
Character_Weapon_Handler* Character_Weapon_Switch_Handler::Compare(
    Integer_ScriptableObject* m_ScriptableObject) {
  if (!m_ScriptableObject) return nullptr;
  for (Character_Weapon_Handler* w : _Weapons)
    if (w && w->_WeaponData && w->_WeaponData->Id == m_ScriptableObject->Id) return w;
  return nullptr;
}

void Character_Weapon_Switch_Handler::Attack(Integer_ScriptableObject* m_ScriptableObject,
                                             GameObject* Capture) {
  _Capture = Capture;
  // A species that names no weapon of the keeper is still hit and collected, without a swing.
  Last_Character_Weapon_Handler = Compare(m_ScriptableObject);
  // The same animal can be attacked again before the delay ends; queuing it once keeps it from
  // being collected twice.
  if (_Capture && std::find(_Captures.begin(), _Captures.end(), _Capture) == _Captures.end())
    _Captures.push_back(_Capture);
  if (Last_Character_Weapon_Handler) Last_Character_Weapon_Handler->AttackCommand(0);
  // One timer serves the whole queue, so animals attacked before it fires are collected together.
  SetTimer(kCollectDelay);
  if (_Capture && _CharacterCommunicator) {
    Transform* root = _CharacterCommunicator->transform();
    const Vec3 d = _Capture->transform()->position() - root->position();
    // Skips the turn when the animal is practically at the keeper's own spot, where no direction
    // can be told. Otherwise the keeper faces it at once: an offset of 1 in X and 1 in Z gives a
    // yaw of 45 degrees.
    if (d.x * d.x + d.z * d.z > 1e-8f)
      root->SetLocalEulerAngles(Vec3(0, std::atan2(d.x, d.z) * Math::Rad2Deg, 0));
  }
}

void Character_Weapon_Switch_Handler::Timer_Complete() {
  Character_Animal_Collection_Handler* collection =
      _CharacterCommunicator ? _CharacterCommunicator->Pub_Character_Animal_Collection_Handler : nullptr;
  while (!_Captures.empty()) {
    GameObject* animal = _Captures.back();
    // Removed before it is handled, so the loop always advances, even when the entry is not
    // collected.
    _Captures.pop_back();
    Animal_Communicator* c = animal ? animal->GetComponent<Animal_Communicator>() : nullptr;
    // An animal that is still alive is dropped from the queue and needs a new Attack to be
    // collected.
    if (c && c->IsDead() && collection) collection->CollectAnimal(c->Pub_AnimalHealthInfo);
  }
  if (_CharacterCommunicator && _CharacterCommunicator->Pub_AnimatorController)
    _CharacterCommunicator->Pub_AnimatorController->Base();
  // Only the weapon of the latest Attack is closed; it is null when that species matched none.
  if (Last_Character_Weapon_Handler) Last_Character_Weapon_Handler->CloseWeapon();
}
