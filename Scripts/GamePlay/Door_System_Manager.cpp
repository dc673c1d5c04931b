// Door_System_Manager: occupants, swings and the door sound.
#include "GamePlay/Door_System_Manager.h"

#include <algorithm>

#include "Engine/Audio/AudioSource.h"
#include "Engine/Physics/Collider.h"
#include "Engine/Reflect/Registry.h"
#include "Engine/Tween/Tween.h"
#include "GamePlay/Generic_Trigger_Enter.h"
#include "GameSetting_ScriptableObject.h"
#include "Sound/Sounds_Data_ScriptableObject.h"
#include "Tags.h"

// Turns enter and exit events around a doorway into rotation tweens on the door's leaves. Both
// enter handlers lead to `Entered`, which lists the walker and opens the door; the exit handler
// takes the walker off the list and shuts the door once the list is empty. `OpenDoor` and
// `CloseDoor` act only when `open` really changes, and their result decides whether the sound
// plays. Calling them directly swings the leaves without sound and leaves the list as it is.
WK_REGISTER(DoorData, void) {
  t.Field("DoorObject", &DoorData::DoorObject);
  t.Field("OpenVector1", &DoorData::OpenVector1);
  t.Field("OpenVector2", &DoorData::OpenVector2);
  t.Field("CloseVector", &DoorData::CloseVector);
}

WK_REGISTER(Door_System_Manager, Component) {
  t.Field("doors", &Door_System_Manager::doors);
  t.Field("animationDuration", &Door_System_Manager::animationDuration);
  t.Field("easeType", &Door_System_Manager::easeType);
  t.Field("_FrontGeneric_Trigger_Enter", &Door_System_Manager::_FrontGeneric_Trigger_Enter);
  t.Field("_BackGeneric_Trigger_Enter", &Door_System_Manager::_BackGeneric_Trigger_Enter);
  t.Field("_ExitGeneric_Trigger_Enter", &Door_System_Manager::_ExitGeneric_Trigger_Enter);
  t.Field("_IggnoreCustomer", &Door_System_Manager::_IggnoreCustomer);
  t.Field("_AudioSource", &Door_System_Manager::_AudioSource);
  t.Field("_GameSetting", &Door_System_Manager::_GameSetting);
  t.Field("_BigDoor", &Door_System_Manager::_BigDoor);
  t.Field("Locked", &Door_System_Manager::Locked);
  t.Field("_Blocker", &Door_System_Manager::_Blocker);
}

void Door_System_Manager::Awake() {
  doorObjects.clear();
  // Room for a full park's worth of walkers, so entries never allocate during play.
  doorObjects.reserve(32);
  // Brings the blocker in line with `open` before the first event, whatever state it was authored
  // in.
  Block();
}

void Door_System_Manager::Block() {
  if (_Blocker) _Blocker->SetEnabled(!open);
}

void Door_System_Manager::OnEnable() {
  if (_FrontGeneric_Trigger_Enter)
    _FrontGeneric_Trigger_Enter->Trigger_Enter_Event.Add(this, &Door_System_Manager::_FrontOnTriggerEnter);
  if (_BackGeneric_Trigger_Enter)
    _BackGeneric_Trigger_Enter->Trigger_Enter_Event.Add(this, &Door_System_Manager::_BackOnTriggerEnter);
  if (_ExitGeneric_Trigger_Enter)
    _ExitGeneric_Trigger_Enter->Trigger_Exit_Event.Add(this, &Door_System_Manager::_OnTriggerExit);
}

// Removes the same pairs `OnEnable` adds, so a trigger added there needs its counterpart here.
void Door_System_Manager::OnDisable() {
  if (_FrontGeneric_Trigger_Enter)
    _FrontGeneric_Trigger_Enter->Trigger_Enter_Event.Remove(this, &Door_System_Manager::_FrontOnTriggerEnter);
  if (_BackGeneric_Trigger_Enter)
    _BackGeneric_Trigger_Enter->Trigger_Enter_Event.Remove(this, &Door_System_Manager::_BackOnTriggerEnter);
  if (_ExitGeneric_Trigger_Enter)
    _ExitGeneric_Trigger_Enter->Trigger_Exit_Event.Remove(this, &Door_System_Manager::_OnTriggerExit);
}

bool Door_System_Manager::Condition(GameObject* other) const {
  if (!other) return false;
  if (other->CompareTag(Tags::Character_Detection)) return true;
  return !_IggnoreCustomer && other->CompareTag(Tags::Customer);
}

void Door_System_Manager::Entered(GameObject* other, bool up) {
  if (Locked || !Condition(other)) return;
  // A walker crossing from the front area into the back one enters twice but is listed once, so
  // the single erase on exit is enough.
  if (std::find(doorObjects.begin(), doorObjects.end(), other) == doorObjects.end())
    doorObjects.push_back(other);
  // The first to enter decides the side: if the keeper came from the front, a customer then
  // entering from the back is listed, but the leaves stay at `OpenVector1` and no second sound
  // plays.
  if (OpenDoor(up)) PlaySound();
}

void Door_System_Manager::_FrontOnTriggerEnter(GameObject* other) {
  Entered(other, true);
}

void Door_System_Manager::_BackOnTriggerEnter(GameObject* other) {
  Entered(other, false);
}

void Door_System_Manager::_OnTriggerExit(GameObject* other) {
  if (Locked || !other) return;
  // Tests the tags without `_IggnoreCustomer`, so a customer already listed can still be taken off
  // after that flag is switched on.
  if (!other->CompareTag(Tags::Character_Detection) && !other->CompareTag(Tags::Customer)) return;
  auto it = std::find(doorObjects.begin(), doorObjects.end(), other);
  if (it != doorObjects.end()) doorObjects.erase(it);
  // With two walkers listed, the first exit leaves one and the door stays open; the second empties
  // the list and shuts it.
  if (doorObjects.empty() && CloseDoor()) PlaySound();
}

void Door_System_Manager::Swing(bool toOpen, bool up) {
  for (const DoorData& d : doors) {
    if (!d.DoorObject) continue;
    const Vec3& to = toOpen ? (up ? d.OpenVector1 : d.OpenVector2) : d.CloseVector;
    // A new swing starts from wherever the leaf is.
    Tween::Pause(d.DoorObject->transform());
    Tween::DOLocalRotate(d.DoorObject->transform(), to, animationDuration, RotateMode::Fast)
        .SetEase(easeType);
  }
}

bool Door_System_Manager::OpenDoor(bool up) {
  if (open) return false;
  // Set before `Block`, which reads it: the doorway is passable as soon as the swing starts.
  open = true;
  Block();
  Swing(true, up);
  return true;
}

bool Door_System_Manager::CloseDoor() {
  if (!open) return false;
  open = false;
  // The blocker is back on at once, while the leaves still turn for `animationDuration`.
  Block();
  // The side has no effect on closing, as each leaf has one `CloseVector`.
  Swing(false, false);
  return true;
}

void Door_System_Manager::PlaySound() {
  if (!_GameSetting || !_GameSetting->SoundsData) return;
  if (_BigDoor)
    _GameSetting->SoundsData->Play_BigDoorSound(_AudioSource);
  else
    _GameSetting->SoundsData->Play_SmallDoorSound(_AudioSource);
}
