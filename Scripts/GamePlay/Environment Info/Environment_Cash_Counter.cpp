// Environment_Cash_Counter: queueing, serving, the pile and its saved sum.
#include "GamePlay/Environment Info/Environment_Cash_Counter.h"

#include <algorithm>
#include <cmath>

#include "Engine/Audio/AudioSource.h"
#include "Engine/Reflect/Registry.h"
#include "Engine/Render/ParticleSystem.h"
#include "Engine/Storage/SettingsStore.h"
#include "GamePlay/Character/Customer/Customer_Communicator.h"
#include "GamePlay/Character/Customer/Customer_Movement.h"
#include "GamePlay/Character/SupportStaff/SupportStaff_AnimatorController.h"
#include "GamePlay/Character/SupportStaff/SupportStaff_Communicator.h"
#include "GamePlay/Currency/Cash/Pile_Of_Cash.h"
#include "GamePlay/Environment Info/Environment_Communicator.h"
#include "GamePlay/Environment Info/Environment_Info.h"
#include "GamePlay/Generic_Trigger_Enter.h"
#include "GameSetting_ScriptableObject.h"
#include "Sound/Sounds_Data_ScriptableObject.h"
#include "Static_Events.h"
#include "Tags.h"

// Turns the payments of waiting customers into cash that survives a restart. A customer sent down
// _Path ends in End(), which stops it and puts it in _Waitlist; SendHome() empties that list while
// someone serves, adds up the payments and hands the sum to CreateCash(), which saves it and then
// lays it on the pile. The pile's callback, RemoveCash(), moves the money to the wallet. Awake()
// must fill _SaveData before Start() rebuilds the pile from it.
WK_REGISTER(Environment_Cash_Counter, Component) {
  t.Field("_EnvironmentCommunicator", &Environment_Cash_Counter::_EnvironmentCommunicator);
  t.Field("_Path", &Environment_Cash_Counter::_Path);
  t.Field("_CashCountTriggerEnter", &Environment_Cash_Counter::_CashCountTriggerEnter);
  t.Field("_PileOfCash_Position", &Environment_Cash_Counter::_PileOfCash_Position);
  t.Field("_AudioSource", &Environment_Cash_Counter::_AudioSource);
  t.Field("_GameSetting", &Environment_Cash_Counter::_GameSetting);
  t.Field("_CurrentcyParticle", &Environment_Cash_Counter::_CurrentcyParticle);
  t.Field("_StartingCash", &Environment_Cash_Counter::_StartingCash).Range(0, GameData::MaxBalance);
}

void Environment_Cash_Counter::Awake() {
  _Waitlist.reserve(16);
  if (!GameData::Environment_Cash_Counter.HasKey_Data()) {
    // The starting cash is a new player's first money: a record that is there but damaged, or
    // a save that has held cash before, gets none again.
    SettingsStore* s = SettingsStore::Current();
    // Without a settings store s is null, so fresh is false and the counter begins at 0.
    const bool fresh = s && !s->HasKey(GameData::Environment_Cash_Counter.EnvironmentCashCounter) &&
                       !s->HasKey(GameData::Currency);
    _SaveData.Cash = fresh ? _StartingCash : 0;
    // Written at once, even when the sum is 0, so that the next start finds a record and does not
    // give the starting cash again.
    SaveData();
  } else {
    _SaveData = GameData::Environment_Cash_Counter.GetData();
  }
}

void Environment_Cash_Counter::OnEnable() {
  Static_Events::Environment.Environment_Cash_Counter.TowardsCashCount.Add(
      this, &Environment_Cash_Counter::TowardsCashCounter);
  if (_CashCountTriggerEnter) {
    _CashCountTriggerEnter->Trigger_Enter_Event.Add(this, &Environment_Cash_Counter::_TriggerEnter);
    _CashCountTriggerEnter->Trigger_Exit_Event.Add(this, &Environment_Cash_Counter::_TriggerExit);
  }
}

// Takes off exactly the handlers OnEnable() added, so that enabling the counter again does not
// leave a handler listed twice.
void Environment_Cash_Counter::OnDisable() {
  Static_Events::Environment.Environment_Cash_Counter.TowardsCashCount.Remove(
      this, &Environment_Cash_Counter::TowardsCashCounter);
  if (_CashCountTriggerEnter) {
    _CashCountTriggerEnter->Trigger_Enter_Event.Remove(this, &Environment_Cash_Counter::_TriggerEnter);
    _CashCountTriggerEnter->Trigger_Exit_Event.Remove(this, &Environment_Cash_Counter::_TriggerExit);
  }
}

// The uncollected money of the last run lies on the pile again; it is already counted.
void Environment_Cash_Counter::Start() {
  // A saved 0 makes no pile. With 240 saved, passing true here would store 480.
  CreateCash(_SaveData.Cash, false);
}

void Environment_Cash_Counter::SaveData() {
  GameData::Environment_Cash_Counter.SetData(_SaveData);
}

void Environment_Cash_Counter::TowardsCashCounter(Customer_Communicator* customer_Communicator) {
  if (!customer_Communicator || !customer_Communicator->Pub_Customer_Movement) return;
  // Nothing joins _Waitlist yet; the callback does that through End() once the walk is done.
  customer_Communicator->Pub_Customer_Movement->InitializeAgent(
      _Path, nullptr, [this](Customer_Communicator* cc) { End(cc); }, Vec3(0));
}

void Environment_Cash_Counter::End(Customer_Communicator* cc) {
  if (!cc) return;
  if (cc->Pub_Customer_Movement) cc->Pub_Customer_Movement->PauseMovement(true);
  // SendHome() charges once per entry, so a customer listed twice would pay twice.
  if (std::find(_Waitlist.begin(), _Waitlist.end(), cc) == _Waitlist.end()) _Waitlist.push_back(cc);
  // With nobody serving, the customer stays in the list until _TriggerEnter() accepts a server.
  if (_Cordinator) SendHome();
}

bool Environment_Cash_Counter::Compare(GameObject* other) const {
  return other && (other->CompareTag(Tags::Character_Detection) || other->CompareTag(Tags::SupportStaff));
}

void Environment_Cash_Counter::_TriggerEnter(GameObject* other) {
  if (!Compare(other)) return;
  // A support staff member, once serving, is never replaced by the keeper.
  if (!_Cordinator || !_Cordinator->CompareTag(Tags::SupportStaff)) _Cordinator = other;
  SendHome();
}

void Environment_Cash_Counter::_TriggerExit(GameObject* other) {
  if (!Compare(other)) return;
  // Only a server tagged Character_Detection is dropped here; a support staff member goes on
  // serving after leaving the area.
  if (_Cordinator && _Cordinator->CompareTag(Tags::Character_Detection)) _Cordinator = nullptr;
}

void Environment_Cash_Counter::SendHome() {
  // Stops before the sound, the tutorial step and the particles, so a server who walks in on an
  // empty queue sets off none of them.
  if (_Waitlist.empty()) return;
  double sum = 0;
  const std::vector<Path_Info*>* home = nullptr;
  for (size_t i = 0; i < _Waitlist.size(); ++i) {
    Customer_Communicator* cc = _Waitlist[i];
    if (!cc) continue;
    // Asked anew for each customer, because Get_ReturnPath() picks a random path each time and a
    // group can then spread out.
    home = _EnvironmentCommunicator && _EnvironmentCommunicator->Pub_EnvironmentInfo
               ? _EnvironmentCommunicator->Pub_EnvironmentInfo->Get_ReturnPath()
               : nullptr;
    if (Customer_Movement* m = cc->Pub_Customer_Movement) {
      m->ReleaseWayPoint();
      // Static, so the empty path outlives this call should the walk still refer to it.
      static const std::vector<Path_Info*> kNoPath;
      m->InitializeAgent(
          home ? *home : kNoPath, nullptr, [](Customer_Communicator* c) { c->RemoveMe(c); }, Vec3(0));
    }
    // Outside the movement check, so a customer without a movement component still pays.
    sum += cc->GiveAnimalCurrency();
  }
  // Emptied before the money and the effects are handled, so a nested SendHome() would find nobody
  // to charge again.
  _Waitlist.clear();
  // One call for the whole queue: three customers paying 24 each are saved once, as 72.
  CreateCash(sum, true);
  if (_GameSetting && _GameSetting->SoundsData) _GameSetting->SoundsData->Play_CashCounterSound(_AudioSource);
  Static_Events::Tutorial.Complete(gameObject());
  PlayWorkAnimation();
  if (_CurrentcyParticle) {
    GameObject* fx = _CurrentcyParticle->gameObject();
    fx->SetActive(false);
    fx->SetActive(true);
    _CurrentcyParticle->Play();
  }
}

// A payment of 30 is 2.5 notes and gives 2, 42 is 3.5 and gives 4, and 6 is 0.5 and gives none.
int Environment_Cash_Counter::NoteCount(double value) {
  // Single precision, halves to the even neighbour (the default rounding mode), clamped to int.
  const float notes = std::nearbyint(static_cast<float>(value) / 12.0f);
  // The negated test also catches NaN, which fails every ordered comparison; notes != notes then
  // picks it out and returns 0. 2147483520 is the largest float below 2^31, so a value that passes
  // both limits fits the cast, which would otherwise be undefined.
  if (!(notes < 2147483520.0f)) return notes != notes ? 0 : 2147483647;
  if (notes < -2147483520.0f) return -2147483647;
  return static_cast<int>(notes);
}

void Environment_Cash_Counter::CreateCash(double value, bool m_SaveData) {
  if (value == 0) return;
  if (m_SaveData) {
    // Saved before the pile is touched, so a run that ends while the notes are being laid still
    // keeps the payment.
    _SaveData.Cash += value;
    SaveData();
  }
  if (!_PileOfCash) {
    if (_CollectedPile) {
      // Given back before the request below, so the same pile can be handed out again, and then
      // nulled so that it is not released twice.
      Static_Events::Currency.Cash.PileOfCash.Release(_CollectedPile);
      _CollectedPile = nullptr;
    }
    _PileOfCash = Static_Events::Currency.Cash.PileOfCash.Get_PileOfCash();
    if (!_PileOfCash) return;  // no pile service: the money stays saved for the next start
    Transform* t = _PileOfCash->transform();
    if (_PileOfCash_Position) t->SetParent(_PileOfCash_Position->transform(), false);
    // A reused pile may still have the place, turn and size of its last use, so all three are
    // reset under the new parent.
    t->SetLocalPosition(Vec3(0));
    t->SetLocalRotation(Quat(1, 0, 0, 0));
    t->SetLocalScale(Vec3(1));
    _PileOfCash->Intialize();
  }
  // The exact value goes along with the rounded count: 30 lays 2 notes, which at 12 each would be
  // worth only 24.
  _PileOfCash->CreateCash(
      NoteCount(value), [this](double v) { RemoveCash(v); }, value);
}

void Environment_Cash_Counter::RemoveCash(double value) {
  // The wallet gets the money in the same step as the counter forgets it, so a kill while the
  // notes fly loses nothing; the notes then carry no value of their own.
  {
    // The batch lasts to the closing brace and must span both SaveData() and AddCash(). Saved
    // apart, a run ending between them would leave the counter at 0 and the wallet unpaid.
    SettingsStore::Batch batch(SettingsStore::Current());
    if (_PileOfCash) _PileOfCash->_TotalCash = 0;
    _SaveData.Cash = 0;
    SaveData();
    if (value > 0) Static_Events::Currency.Cash.AddCash(value);
  }
  _CollectedPile = _PileOfCash;
  // With no current pile, the next payment fetches one instead of adding to notes that are flying
  // away.
  _PileOfCash = nullptr;
}

void Environment_Cash_Counter::PlayWorkAnimation() {
  if (!_Cordinator) return;
  // A server without a SupportStaff_Communicator gives null here and plays no animation.
  if (auto* staff = _Cordinator->GetComponent<SupportStaff_Communicator>())
    if (staff->Pub_AnimatorController) staff->Pub_AnimatorController->Play_Working();
}
