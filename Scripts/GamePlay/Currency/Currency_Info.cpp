// Currency_Info: pop-in, collection and submit flights, crediting and release.
#include "GamePlay/Currency/Currency_Info.h"

#include "Engine/Audio/AudioSource.h"
#include "Engine/Core/World.h"
#include "Engine/Reflect/Registry.h"
#include "Engine/Tween/Tween.h"
#include "GameData/GameData.h"
#include "GamePlay/Currency/Currency_Data_ScriptableObject.h"
#include "GamePlay/CurrencyAnimationCustomization/CurrencyAnimationScriptable.h"
#include "GamePlay/Pooling_Objects_Manager.h"
#include "GameSetting_ScriptableObject.h"
#include "Sound/Cash_Currency_SoundData_ScriptableObject.h"
#include "Static_Events.h"

// Drives a pooled pickup from pop-in to its return to the pool. A flight method stores its state,
// starts tweens and sets the timer; Timer_Complete then credits or calls back, and RemoveMe resets
// the pickup and releases it. The timer, not the end of a tween, decides when a flight is over, so
// durations and timer must be kept in step. Derived kinds change only where the credit, HUD
// refresh and release go.
WK_REGISTER(Currency_Info, Timer_Update) {
  t.Field("_Pooling_Objects", &Currency_Info::_Pooling_Objects);
  t.Field("_Last", &Currency_Info::_Last);
  t.Field("_Amount", &Currency_Info::_Amount);
  t.Field("_AudioSource", &Currency_Info::_AudioSource);
  t.Field("_GameSetting", &Currency_Info::_GameSetting);
  t.Field("currencyAnimationScriptable", &Currency_Info::currencyAnimationScriptable);
  t.Field("_SimpleRemove", &Currency_Info::_SimpleRemove);
  t.Field("_Currency_Data", &Currency_Info::_Currency_Data);
  t.Operation("RemoveMe", &Currency_Info::RemoveMe);
}

namespace {
constexpr float kPopInDuration = 0.25f;
// The note's last hop is timed from the call: blast, hop, and this much to settle.
constexpr float kCollectSettle = 0.25f;
const CurrencyAnimationScriptable kDefaultTimings;
}  // namespace

// Pickups without a timing asset share one default-constructed set, so callers need no null check.
const CurrencyAnimationScriptable& Currency_Info::Timings() const {
  return currencyAnimationScriptable ? *currencyAnimationScriptable : kDefaultTimings;
}

void Currency_Info::DetachAudioSource() {
  // A source on the pickup's own object is left alone, since moving it would reparent the pickup
  // itself.
  if (!_AudioSource || _AudioSource->gameObject() == gameObject()) return;
  if (GameObject* cloneParent = Static_Events::Game_Play_Events.Get_CloneParent())
    _AudioSource->transform()->SetParent(cloneParent->transform(), true);
}

// Covers pickups that fly without having gone through Initialization.
void Currency_Info::Start() {
  DetachAudioSource();
}

// A pickup can be disabled in mid-flight; pausing keeps its tweens from moving an idle pooled
// object.
void Currency_Info::OnDisable() {
  Tween::Pause(transform());
}

void Currency_Info::Initialization(float delay) {
  // Set at once because the tween waits out the delay; otherwise the pickup would show at its old
  // size until then.
  transform()->SetLocalScale(Vec3(0));
  Tween::DOScale(transform(), 1.0f, kPopInDuration).SetEase(Ease::OutBack).SetDelay(delay);
  DetachAudioSource();
}

void Currency_Info::SetPool(Currency_Data_ScriptableObject* currencyData,
                            Pooling_Objects_Manager* m_Pooling_Objects) {
  _Currency_Data = currencyData;
  _Pooling_Objects = m_Pooling_Objects;
}

void Currency_Info::PlayJumpAnimation(GameObject* upparPosition, GameObject* playerObj, float delay,
                                      bool last, double amount) {
  _Last = last;
  _Amount = amount;
  const CurrencyAnimationScriptable& tm = Timings();
  // Parented first, so the later hop to local (0, 0, 0) follows a player who keeps walking.
  if (playerObj) transform()->SetParent(playerObj->transform(), true);
  if (upparPosition) {
    Transform* up = upparPosition->transform();
    Tween::DORotate(transform(), up->eulerAngles(), tm.blast_Duration).SetEase(tm.blast_Ease);
    const float hop = tm.collection_Duration;
    const Ease hopEase = tm.collectioin_Ease;
    const float power = Random::Range(1.0f, 1.25f);
    // The hop and the shrink start only after the blast lands. The lambda runs after this method
    // has returned, so it captures its values by copy. Without an upper point no tween starts, but
    // the timer below still ends the flight and credits the amount.
    Tween::DOMove(transform(), up->position(), tm.blast_Duration)
        .SetEase(Ease::Linear)
        .OnComplete([this, delay, hop, hopEase, power] {
          Tween::DOLocalJump(transform(), Vec3(0), power, 1, hop).SetEase(hopEase).SetDelay(delay);
          Tween::DOScale(transform(), 0.0f, hop).SetEase(hopEase).SetDelay(delay);
        });
  }
  // The delay is not counted, so it has to fit in the 0.25 s of settling. Twelve notes launched
  // 0.01 s apart reach a delay of 0.11 s, which fits.
  SetTimer(tm.collection_Duration + tm.blast_Duration + kCollectSettle);
  if (last && _Currency_Data && _Currency_Data->SoundData)
    _Currency_Data->SoundData->Play_CashCollectSounds(_AudioSource);
}

void Currency_Info::PlaySimpleJumpAnimation(GameObject* playerObj, bool last, float delay,
                                            std::function<void(bool)> SimpleJumpComplete, float XFactor) {
  _SimpleJumpComplete = std::move(SimpleJumpComplete);
  _Last = last;
  _SimpleRemove = true;
  const CurrencyAnimationScriptable& tm = Timings();
  if (playerObj) transform()->SetParent(playerObj->transform(), true);
  // Here the delay stretches the hop instead of postponing it: 0.5 s plus a delay of 0.2 s gives
  // one 0.7 s hop that starts now.
  const float duration = tm.Currency_Submit_Duration + delay;
  Tween::DOLocalJump(transform(), Vec3(XFactor, 0, XFactor), Random::Range(2.5f, 3.0f), 1, duration)
      .SetEase(tm.Currency_Submit_Ease);
  SetTimer(duration);
}

// The callback runs before UpdateCurrency, so the HUD refresh sees any balance change the callback
// makes. RemoveMe comes last because it clears both flags tested here.
void Currency_Info::Timer_Complete() {
  if (_SimpleRemove) {
    if (_Last && _SimpleJumpComplete) _SimpleJumpComplete(true);
    UpdateCurrency();
    if (_Currency_Data && _Currency_Data->SoundData)
      _Currency_Data->SoundData->Play_SubmitSounds(_AudioSource);
  } else if (_Last) {
    AddCash();
  }
  RemoveMe();
}

void Currency_Info::RemoveMe() {
  // The next user of this pooled object relies on this reset: PlayJumpAnimation does not clear the
  // flag, and a stale true would end a collection flight as a submission, with no credit.
  _SimpleRemove = false;
  _Last = false;
  StopTimer();
  Tween::Pause(transform());
  // A collection flight shrinks the pickup to 0, and a submit hop does not set the scale, so a
  // reused pickup would stay invisible.
  transform()->SetLocalScale(Vec3(1));
  ReleaseMe();
}

void Currency_Info::SimpleRemove() {
  RemoveMe();
}

// The base credits cash; a resource kind overrides this to reach its own group.
void Currency_Info::AddCash() {
  Static_Events::Currency.Cash.AddCash(_Amount);
}

void Currency_Info::UpdateCurrency() {
  Static_Events::Currency.Cash.UI.UpdateUI(GameData::Get_Currency());
}
