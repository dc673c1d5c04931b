// Pile_Of_Cash: filling the slots and the hand-over to the keeper.
#include "GamePlay/Currency/Cash/Pile_Of_Cash.h"

#include <algorithm>

#include "Engine/Reflect/Registry.h"
#include "GamePlay/Currency/Currency_Info.h"
#include "GamePlay/Generic_Trigger_Enter.h"
#include "Static_Events.h"
#include "Tags.h"

WK_REGISTER(Pile_Of_Cash, Component) {
  t.Field("_Positions", &Pile_Of_Cash::_Positions);
  t.Field("_UpparPositions", &Pile_Of_Cash::_UpparPositions);
  t.Field("_Trigger_Enter", &Pile_Of_Cash::_Trigger_Enter);
  t.Field("_TotalCash", &Pile_Of_Cash::_TotalCash);
  t.Field("_AutoGenerate", &Pile_Of_Cash::_AutoGenerate);
  t.Field("_AutoGenerateCash", &Pile_Of_Cash::_AutoGenerateCash);
  t.Field("_CashLimit", &Pile_Of_Cash::_CashLimit).Min(0);
  t.Field("_DelayFactor", &Pile_Of_Cash::_DelayFactor).Min(0);
  t.Operation("Intialize", &Pile_Of_Cash::Intialize);
}

namespace {
constexpr float kNoteLaunchStep = 0.01f;
// A self-filling pile asks for more notes than any pile has slots: it fills every slot.
constexpr int kAutoGenerateNotes = 500;
}  // namespace

void Pile_Of_Cash::OnEnable() {
  if (_Trigger_Enter) _Trigger_Enter->Trigger_Enter_Event.Add(this, &Pile_Of_Cash::OnTriggerEntered);
}

void Pile_Of_Cash::OnDisable() {
  if (_Trigger_Enter) _Trigger_Enter->Trigger_Enter_Event.Remove(this, &Pile_Of_Cash::OnTriggerEntered);
}

void Pile_Of_Cash::Start() {
  if (!_AutoGenerate) return;
  Intialize();
  CreateCash(kAutoGenerateNotes, nullptr, _AutoGenerateCash);
}

void Pile_Of_Cash::OnTriggerEntered(GameObject* other) {
  if (other && other->CompareTag(Tags::Character_Detection)) ReleaseAnimation(other);
}

void Pile_Of_Cash::Intialize() {
  _CompleteFunc = nullptr;
  _TotalCash = 0;
  // Notes handed to the keeper belong to the cash pool again; a reused pile must not hold them.
  _CashList.clear();
  _Position_Queue.clear();
  _QueueHead = 0;
  for (GameObject* slot : _Positions)
    if (slot) _Position_Queue.push_back(slot);
}

void Pile_Of_Cash::CreateCash(int Count, std::function<void(double)> CompleteFunc, double totalCash) {
  _CompleteFunc = std::move(CompleteFunc);
  _TotalCash += totalCash;
  if (!HasFreeSlot()) return;
  const int n = std::min(_CashLimit, std::max(Count, 1));
  float delay = 0;
  for (int placed = 0; placed < n && HasFreeSlot();) {
    Currency_Info* note = Static_Events::Currency.Cash.GetCash();
    if (!note) return;  // no cash manager: the value stays on the pile
    _CashList.push_back(note);
    Transform* t = note->transform();
    t->SetParent(_Position_Queue[_QueueHead++]->transform(), false);
    t->SetLocalPosition(Vec3(0));
    t->SetLocalRotation(Quat(1, 0, 0, 0));
    t->SetLocalScale(Vec3(1));
    note->Initialization(delay);
    if (++placed < n) delay += _DelayFactor;
  }
}

void Pile_Of_Cash::ReleaseAnimation(GameObject* other) {
  if (_CompleteFunc) _CompleteFunc(_TotalCash);
  if (_CashList.empty()) {
    // Nothing to fly with (a pile without slots): credit the value now instead of losing it.
    if (_TotalCash > 0) Static_Events::Currency.Cash.AddCash(_TotalCash);
  } else {
    float delay = 0;
    for (size_t i = _CashList.size(); i-- > 0;) {
      GameObject* upper = i < _UpparPositions.size() ? _UpparPositions[i] : nullptr;
      _CashList[i]->PlayJumpAnimation(upper, other, delay, i == 0, _TotalCash);
      delay += kNoteLaunchStep;
    }
  }
  // The notes are the keeper's now and the value has gone with them.
  _CashList.clear();
  _TotalCash = 0;
  gameObject()->SetActive(false);
}
