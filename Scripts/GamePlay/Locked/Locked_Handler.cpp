// Locked_Handler: payment while the keeper stands in the zone, price tags, and opening.
#include "GamePlay/Locked/Locked_Handler.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <exception>

#include "Engine/Audio/AudioSource.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/World.h"
#include "Engine/Reflect/Content.h"
#include "Engine/Storage/SettingsStore.h"
#include "Engine/Tween/Tween.h"
#include "GameData/GameData.h"
#include "GamePlay/Character/Character_Detection.h"
#include "GamePlay/Currency/Currency_Data_ScriptableObject.h"
#include "GamePlay/Currency/Currency_Info.h"
#include "GamePlay/Generic_Trigger_Enter.h"
#include "GamePlay/Locked/Cage_Locked_Data_ScriptableObject.h"
#include "GamePlay/Locked/Locked_Data_Info_Panel.h"
#include "GamePlay/Locked/Locked_Data_ScriptableObject.h"
#include "GamePlay/Locked/Price_Tag_Clearance.h"
#include "GameSetting_ScriptableObject.h"
#include "Sound/Sounds_Data_ScriptableObject.h"
#include "Static_Events.h"
#include "Tags.h"

WK_REGISTER(Locked_Handler, Timer_Update) {
  t.Field("_UnlockObject", &Locked_Handler::_UnlockObject);
  t.Field("_TriggerEnter", &Locked_Handler::_TriggerEnter);
  t.Field("_LockedData", &Locked_Handler::_LockedData);
  t.Field("_GameSetting", &Locked_Handler::_GameSetting);
  t.Field("_PanelPrefab", &Locked_Handler::_PanelPrefab);
  t.Field("_PositionParent", &Locked_Handler::_PositionParent);
  t.Field("_Positions", &Locked_Handler::_Positions);
  t.Field("_GhostObject", &Locked_Handler::_GhostObject);
  t.Field("DelayTime", &Locked_Handler::DelayTime).Min(0);
  t.Field("_AudioSource", &Locked_Handler::_AudioSource);
  t.Field("_ObjectsToHide", &Locked_Handler::_ObjectsToHide);
  t.Field("_ObjectsToShow", &Locked_Handler::_ObjectsToShow);
  t.Field("_SendProgressionEvent", &Locked_Handler::_SendProgressionEvent);
}

namespace {
constexpr int kPickupsPerCurrency = 5;
constexpr float kPickupDelayStep = 0.1f;
constexpr float kPulseScale = 1.1f;
constexpr float kPulseHalfCycle = 0.15f;
}  // namespace

void Locked_Handler::Awake() {
  if (_LockedData) _LockedData->Initialiation();
}

void Locked_Handler::OnEnable() {
  Static_Events::Game_Play_Events.PlayerIdleMovement.Add(this, &Locked_Handler::Idle);
  Static_Events::Game_Play_Events.PlayerRunMovement.Add(this, &Locked_Handler::Run);
  if (_TriggerEnter) {
    _TriggerEnter->Trigger_Enter_Event.Add(this, &Locked_Handler::_OnTriggerEnter);
    _TriggerEnter->Trigger_Exit_Event.Add(this, &Locked_Handler::_OnTriggerExit);
  }
}

void Locked_Handler::OnDisable() {
  Static_Events::Game_Play_Events.PlayerIdleMovement.Remove(this, &Locked_Handler::Idle);
  Static_Events::Game_Play_Events.PlayerRunMovement.Remove(this, &Locked_Handler::Run);
  if (_TriggerEnter) {
    _TriggerEnter->Trigger_Enter_Event.Remove(this, &Locked_Handler::_OnTriggerEnter);
    _TriggerEnter->Trigger_Exit_Event.Remove(this, &Locked_Handler::_OnTriggerExit);
  }
  if (_UnlockObject) Tween::Pause(_UnlockObject->transform());
  if (_PositionParent) Tween::Pause(_PositionParent->transform());
  // Whoever was inside is gone as far as this lock knows; a re-enabled lock waits for a new entry.
  _KeeperInside = false;
  character_Detection = nullptr;
}

void Locked_Handler::Start() {
  ObjectToHide(true);
  if (!_LockedData) {
    // Without its prices a lock can neither be paid nor opened.
    Log::Error("lock '%s' has no lock data", gameObject()->name().c_str());
    return;
  }
  if (IsLocked()) {
    for (size_t i = 0; _PanelPrefab && i < _LockedData->Pub_Data.size(); ++i) {
      if (i >= _Positions.size() || !_Positions[i]) {
        Log::Error("lock '%s' has no price-tag anchor for price %zu", gameObject()->name().c_str(), i);
        break;
      }
      Locked_Data_Info_Panel* panel = Instantiate(_PanelPrefab, _Positions[i]->transform());
      if (!panel) continue;
      panel->Initialiation(_LockedData, static_cast<int>(i));
      panel->UpdateUI(false);
      panel->transform()->SetLocalPosition(Vec3(0));
      panel->transform()->SetLocalRotation(Quat(1, 0, 0, 0));
      _UIPanelsList.push_back(panel);
    }
    if (_UnlockObject) _UnlockObject->SetActive(false);
    // The tags float where the keeper stands to pay: they rise out of its way.
    if (_PositionParent && !_UIPanelsList.empty()) {
      auto* clearance = _PositionParent->GetComponent<Price_Tag_Clearance>();
      if (!clearance) clearance = _PositionParent->AddComponent<Price_Tag_Clearance>();
      clearance->_Lock = this;
    }
  } else {
    Purchased = false;
    UnlockEnvironment(false);
  }
  // The unlock sound must outlive the lock, which switches itself off when it opens.
  if (_AudioSource && _AudioSource->gameObject() != gameObject()) {
    GameObject* cloneParent = Static_Events::Game_Play_Events.Get_CloneParent();
    _AudioSource->transform()->SetParent(cloneParent ? cloneParent->transform() : nullptr, true);
  }
}

bool Locked_Handler::IsLocked() const {
  return _LockedData && _LockedData->isLocked();
}

void Locked_Handler::ObjectToHide(bool value) {
  for (GameObject* o : _ObjectsToHide)
    if (o) o->transform()->SetLocalScale(value ? Vec3(0) : Vec3(1));
  for (GameObject* o : _ObjectsToShow)
    if (o) o->transform()->SetLocalScale(value ? Vec3(1) : Vec3(0));
}

void Locked_Handler::_OnTriggerEnter(GameObject* other) {
  if (!other || !other->CompareTag(Tags::Character_Detection)) return;
  _CharacterObject = other;
  character_Detection = other->GetComponent<Character_Detection>();
  _KeeperInside = true;
  if (_GhostObject) _GhostObject->SetActive(true);
}

void Locked_Handler::_OnTriggerExit(GameObject* other) {
  if (!other || !other->CompareTag(Tags::Character_Detection)) return;
  character_Detection = nullptr;
  _KeeperInside = false;
  if (_GhostObject) _GhostObject->SetActive(false);
  StopTimer();
  StopPulse();
}

void Locked_Handler::StopPulse() {
  // Run() comes every moving frame for every lock; only a lock that pulsed has work here.
  if (!_PositionParent || !_Pulsing) return;
  _Pulsing = false;
  Tween::Pause(_PositionParent->transform());
  _PositionParent->transform()->SetLocalScale(Vec3(1));
}

void Locked_Handler::Run(float /*value*/) {
  StopTimer();
  StopPulse();
}

void Locked_Handler::Idle() {
  if (!_KeeperInside) return;
  Purchased = true;
  if (!SpendCurrency()) return;
  if (_PositionParent) {
    Tween::Pause(_PositionParent->transform());
    Tween::DOScale(_PositionParent->transform(), kPulseScale, kPulseHalfCycle)
        .SetEase(Ease::Linear)
        .SetLoops(-1, LoopType::Yoyo);
    _Pulsing = true;
  }
  SetTimer(DelayTime);
}

void Locked_Handler::Timer_Complete() {
  Purchased = true;
  if (SpendCurrency() && IsLocked()) SetTimer(DelayTime);
}

void Locked_Handler::SaveReward() {
  if (_RewardSaved || !_LockedData) return;
  _RewardSaved = true;
  SettingsStore::Batch batch(SettingsStore::Current());
  // Sums saturate: a damaged saved value never wraps into a negative one.
  const auto add = [](int saved, int n) {
    return static_cast<int>(std::min<int64_t>(INT_MAX, int64_t{saved} + n));
  };
  GameData::Set_Xp(add(GameData::Get_Xp(), _LockedData->Pub_XP_Reward));
  if (Purchased) {
    // The opening's events go out with the payment that opens the lock, so that the
    // progression event is named by the count before this opening raises it.
    try {
      auto* cage = dynamic_cast<Cage_Locked_Data_ScriptableObject*>(_LockedData);
      if (cage && cage->SendEvent) Static_Events::Analytics.LogString(cage->EventName);
      if (_SendProgressionEvent) Static_Events::Analytics.ProgressionEventForCage();
    } catch (const std::exception& e) {
      Log::Error("%s", e.what());
    }
    if (_SendProgressionEvent) GameData::Set_Progression(add(GameData::Get_Progression(), 1));
  }
  GameData::LockedData.Set_Opened(_LockedData->GetId());
}

bool Locked_Handler::SpendCurrency() {
  if (!_LockedData) return false;
  bool openedFree = false;
  {
    // The payment, the lock's record and, when it pays the lock off, the reward are one
    // commit: a kill leaves the lock either owed and unpaid or open and rewarded.
    SettingsStore::Batch batch(SettingsStore::Current());
    const bool paidSomething = !_LockedData->RemoveCurrency().empty();
    openedFree = !paidSomething && _LockedData->OpenIfPaid();
    if ((paidSomething && !IsLocked()) || openedFree) SaveReward();
  }
  const std::vector<Currency_Data_ScriptableObject*>& paid = _LockedData->operation;
  if (paid.empty()) {
    // Nothing was owed (every price authored as 0): it opens on the keeper's visit.
    if (openedFree) UnlockEnvironment(true);
    return false;
  }
  for (Locked_Data_Info_Panel* panel : _UIPanelsList)
    if (panel) panel->UpdateUI(true);

  GameObject* cloneParent = Static_Events::Game_Play_Events.Get_CloneParent();
  Transform* from = _CharacterObject ? _CharacterObject->transform() : transform();
  bool flaggedThrown = false;
  for (size_t k = 0; k < paid.size(); ++k) {
    const float x = 0.5f * static_cast<float>(k);
    const float xFactor = (k % 2 == 0) ? x : -x;
    for (int n = 0; n < kPickupsPerCurrency; ++n) {
      Currency_Info* pickup = paid[k]->Object3DFetch();
      if (!pickup) continue;
      Transform* pt = pickup->transform();
      pt->SetParent(cloneParent ? cloneParent->transform() : nullptr, true);
      pt->SetLocalScale(Vec3(1));
      pt->SetParent(from, false);
      pt->SetLocalPosition(Vec3(Random::Range(-0.05f, 0.05f), 0, Random::Range(-0.05f, 0.05f)));
      pt->SetLocalRotation(Quat(1, 0, 0, 0));
      const bool last = k == 0 && n == kPickupsPerCurrency - 1;
      flaggedThrown |= last;
      pickup->PlaySimpleJumpAnimation(
          gameObject(), last, kPickupDelayStep * static_cast<float>(n),
          [this](bool unlock) { UnlockEnvironment(unlock); }, xFactor);
    }
  }
  // With no pickup to carry the flag (an empty pool), nothing would ever land to open a
  // paid-off lock in this run; open it now instead.
  if (!flaggedThrown) UnlockEnvironment(true);
  return true;
}

void Locked_Handler::ReleaseLandingPickups() {
  GameObject* cloneParent = Static_Events::Game_Play_Events.Get_CloneParent();
  Transform* to = cloneParent ? cloneParent->transform() : nullptr;
  Transform* self = transform();
  // Children are moved out one at a time, so walk from the end of the list.
  for (int i = self->childCount(); i-- > 0;) {
    Transform* child = self->GetChild(i);
    if (child->gameObject()->GetComponent<Currency_Info>()) child->SetParent(to, true);
  }
}

void Locked_Handler::UnlockEnvironment(bool unlock) {
  if (_Complete || !_LockedData) return;
  StopPulse();
  if (IsLocked()) return;  // a pickup landed while something is still owed
  _Complete = true;
  if (_UnlockObject) _UnlockObject->SetActive(true);
  if (unlock) {
    SaveReward();  // already saved with the payment that opened the lock
    Static_Events::Locked.Unlocked(gameObject());
    if (_GameSetting && _GameSetting->SoundsData) _GameSetting->SoundsData->Play_UnlockSound(_AudioSource);
    if (_GhostObject) _GhostObject->transform()->SetLocalScale(Vec3(0));
    Reward();
    Purchased = false;
  }
  _LockedData->SuccessInReward();
  ObjectToHide(false);
  ReleaseLandingPickups();
  gameObject()->SetActive(false);
}
