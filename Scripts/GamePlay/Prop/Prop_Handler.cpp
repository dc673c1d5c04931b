// Prop_Handler: reach volume, keeper standing/moving, completion and regrowth.
#include "GamePlay/Prop/Prop_Handler.h"

#include "Engine/Audio/AudioSource.h"
#include "Engine/Core/World.h"
#include "Engine/Reflect/Registry.h"
#include "Engine/Tween/Tween.h"
#include "GamePlay/Character/Character_Communicator.h"
#include "GamePlay/Character/Character_Detection.h"
#include "GamePlay/Character/Character_Prop_Handler.h"
#include "GamePlay/Generic_Trigger_Enter.h"
#include "GamePlay/Prop/Prop_Data_ScriptableObject.h"
#include "GamePlay/Prop/Prop_Growth_Handler.h"
#include "GamePlay/Prop/Prop_Sound_Data_ScriptableObject.h"
#include "GameSetting_ScriptableObject.h"
#include "Static_Events.h"
#include "Tags.h"

// Tracks whether the keeper is in reach and standing still, and offers the prop to the keeper's
// Character_Prop_Handler or cancels the cutting. Entering the volume stores character_Detection,
// and the movement events reach the keeper only while it is set. CompleteFunction ends a round by
// starting the regrowth count-down and deactivating the prop. Activating it again runs OnEnable
// and with it ResetMe, which restores the prop for the next round.
WK_REGISTER(Prop_Handler, Timer_Update) {
  t.Field("_MainChild", &Prop_Handler::_MainChild);
  t.Field("_PropType", &Prop_Handler::_PropType);
  t.Field("generic_Trigger_Enter", &Prop_Handler::generic_Trigger_Enter);
  t.Field("_GameSetting", &Prop_Handler::_GameSetting);
  t.Field("_AudioSource", &Prop_Handler::_AudioSource);
  t.Field("_AudioSource2", &Prop_Handler::_AudioSource2);
  t.Field("_Pivot", &Prop_Handler::_Pivot);
  t.Field("_IggnoreReGrow", &Prop_Handler::_IggnoreReGrow);
  t.Field("_ReGrowFactorDepth", &Prop_Handler::_ReGrowFactorDepth);
  t.Field("_ReachRing", &Prop_Handler::_ReachRing);
}

// Null at any missing link, so callers need one check for both "no keeper inside" and "keeper
// without a prop handler".
static Character_Prop_Handler* KeeperProps(Character_Detection* d) {
  if (!d || !d->character_Communicator) return nullptr;
  return d->character_Communicator->Pub_Character_Prop_Handler;
}

void Prop_Handler::Awake() {
  // Sets _Allow, so a keeper who enters before any movement event can start cutting at once.
  Idle();
  if (_ReachRing) _ReachRing->SetActive(false);
}

void Prop_Handler::OnEnable() {
  if (generic_Trigger_Enter) {
    generic_Trigger_Enter->Trigger_Enter_Event.Add(this, &Prop_Handler::OnVolumeEnter);
    generic_Trigger_Enter->Trigger_Exit_Event.Add(this, &Prop_Handler::OnVolumeExit);
  }
  Static_Events::Game_Play_Events.PlayerIdleMovement.Add(this, &Prop_Handler::Idle);
  Static_Events::Game_Play_Events.PlayerRunMovement.Add(this, &Prop_Handler::Run);
  ResetMe();
}

void Prop_Handler::OnDisable() {
  if (generic_Trigger_Enter) {
    generic_Trigger_Enter->Trigger_Enter_Event.Remove(this, &Prop_Handler::OnVolumeEnter);
    generic_Trigger_Enter->Trigger_Exit_Event.Remove(this, &Prop_Handler::OnVolumeExit);
  }
  Static_Events::Game_Play_Events.PlayerIdleMovement.Remove(this, &Prop_Handler::Idle);
  Static_Events::Game_Play_Events.PlayerRunMovement.Remove(this, &Prop_Handler::Run);
  Tween::Pause(transform());
  // Without this, movement events after the next activation would act on a keeper who may have
  // left meanwhile.
  character_Detection = nullptr;
}

void Prop_Handler::Start() {
  // Sounds keep playing after the prop hides, so the sources live under the clone parent.
  GameObject* clones = Static_Events::Game_Play_Events.Get_CloneParent();
  if (!clones) return;
  if (_AudioSource) _AudioSource->transform()->SetParent(clones->transform(), true);
  if (_AudioSource2) _AudioSource2->transform()->SetParent(clones->transform(), true);
}

void Prop_Handler::ResetMe() {
  // A prop deactivated with the keeper inside may get no exit event; clearing the flag here lets
  // the next entry count.
  _Busy = false;
  if (generic_Trigger_Enter) generic_Trigger_Enter->gameObject()->SetActive(true);
  if (_MainChild) {
    Tween::Pause(_MainChild->transform());
    _MainChild->transform()->SetLocalScale(Vec3(1));
  }
}

void Prop_Handler::OnVolumeEnter(GameObject* other) {
  // _Busy makes a repeated entry do nothing until an exit or a reset.
  if (_Busy || !other || !other->CompareTag(Tags::Character_Detection)) return;
  _Busy = true;
  if (_ReachRing) _ReachRing->SetActive(true);
  character_Detection = other->GetComponent<Character_Detection>();
  // A keeper who runs in is only remembered; the cut then starts from Idle when the keeper stops.
  if (_Allow)
    if (Character_Prop_Handler* keeper = KeeperProps(character_Detection)) keeper->Cut_Prop(this);
}

void Prop_Handler::OnVolumeExit(GameObject* other) {
  if (!other || !other->CompareTag(Tags::Character_Detection)) return;
  character_Detection = nullptr;
  _Busy = false;
  if (_ReachRing) _ReachRing->SetActive(false);
}

void Prop_Handler::Idle() {
  _Allow = true;
  if (Character_Prop_Handler* keeper = KeeperProps(character_Detection)) keeper->Cut_Prop(this);
}

void Prop_Handler::Run(float /*value*/) {
  // Kept even with no keeper in reach, because OnVolumeEnter reads it later.
  _Allow = false;
  if (Character_Prop_Handler* keeper = KeeperProps(character_Detection)) keeper->Cancel_PropMechanic();
}

void Prop_Handler::CutTheProp() {
  if (_PropType && _PropType->Sound) _PropType->Sound->Play_CutSound(_AudioSource);
}

void Prop_Handler::PlayDestroySound() {
  // The felling hit plays the cut sound as well, so this one goes through the second source.
  if (_PropType && _PropType->Sound) _PropType->Sound->Play_DestorySound(_AudioSource2);
}

void Prop_Handler::EarnOne() {
  // Reports one unit to the counter with the prop kind; the saved total is not written here.
  Static_Events::Game_Play_Events.GamePlay_UI.Props_Counter.UpdateCounter(_Pivot, 1, _PropType);
}

void Prop_Handler::CompleteFunction() {
  if (_Character_Communicator && _Character_Communicator->Pub_Character_Prop_Handler)
    _Character_Communicator->Pub_Character_Prop_Handler->Cancel_PropMechanic();
  _Character_Communicator = nullptr;
  // The count-down must be started before the prop goes inactive, and it runs on a separate object
  // because a timer on the prop itself would wait while disabled.
  Regrow();
  gameObject()->SetActive(false);
}

void Prop_Handler::Regrow() {
  // Such a prop stays inactive after CompleteFunction, as no count-down is started for it.
  if (_IggnoreReGrow) return;
  // The holder is created at the first felling and reused for later ones.
  if (!_Prop_Growth_Handler) {
    GameObject* clones = Static_Events::Game_Play_Events.Get_CloneParent();
    GameObject* holder = world()->CreateObject("_Prop_Growth_Handler", clones ? clones->transform() : nullptr);
    _Prop_Growth_Handler = holder->AddComponent<Prop_Growth_Handler>();
  }
  _Prop_Growth_Handler->_PropObject = this;
  _Prop_Growth_Handler->SetTimer(_PropType ? _PropType->Regrow_Time : 0.0f);
}

// Expects the prop to be active already: ResetMe restores the scale that felling shrank to 0, and
// it also pauses tweens on the body, so activating afterwards would stop the rise.
void Prop_Handler::ReGrowAnimation() {
  character_Detection = nullptr;
  if (!_MainChild) return;
  Transform* body = _MainChild->transform();
  Tween::Pause(body);
  // A depth of -2 starts the body 2 units below its place and moves it up to local zero in 0.25 s;
  // OutBack carries it slightly past before it settles.
  body->SetLocalPosition(Vec3(0, _ReGrowFactorDepth, 0));
  Tween::DOLocalMove(body, Vec3(0), 0.25f).SetEase(Ease::OutBack);
}
