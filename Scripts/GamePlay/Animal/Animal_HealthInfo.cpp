// Animal_HealthInfo.
#include "GamePlay/Animal/Animal_HealthInfo.h"

#include <algorithm>

#include "Engine/Audio/AudioSource.h"
#include "Engine/Physics/Collider.h"
#include "Engine/Physics/PhysicsWorld.h"
#include "Engine/Reflect/Registry.h"
#include "Engine/Render/ParticleSystem.h"
#include "Engine/Tween/Tween.h"
#include "GamePlay/Animal/Animal_AnimatorController.h"
#include "GamePlay/Animal/Animal_Communicator.h"
#include "GamePlay/Animal/Animal_Data_ScriptableObject.h"
#include "GamePlay/Animal/Intelligence/Attack_Animal_Intelligence.h"
#include "GamePlay/Bullet/Bullet_Info.h"
#include "GamePlay/Character/Character_Communicator.h"
#include "GamePlay/Character/Character_Weapon_Switch_Handler.h"
#include "GamePlay/Timer_Update.h"
#include "GameSetting_ScriptableObject.h"
#include "Sound/Animal_Sounds_ScriptableObject.h"
#include "Static_Events.h"
#include "Tags.h"

// Tracks a wild animal's health and keeps its tag, colliders, bar and badge in step with it.
// ResetMe puts the animal in its living state, and Damage moves it to the beaten state by changing
// the tag and swapping the body collider for the death collider. Permanent_Death then turns both
// colliders off. Melee hits come in through PlayDeathAnimation, which calls Damage itself.
WK_REGISTER(Animal_HealthInfo, Health_Info) {
  t.Field("_Collider", &Animal_HealthInfo::_Collider);
  t.Field("_DeathCollider", &Animal_HealthInfo::_DeathCollider);
  t.Field("_AnimalCommunicator", &Animal_HealthInfo::_AnimalCommunicator);
  t.Field("_Spine", &Animal_HealthInfo::_Spine);
  t.Field("_Canvas", &Animal_HealthInfo::_Canvas);
  t.Field("_HealthBar", &Animal_HealthInfo::_HealthBar);
  t.Field("_Max", &Animal_HealthInfo::_Max);
  t.Field("_TimerUpdate", &Animal_HealthInfo::_TimerUpdate);
  t.Field("_CaptureParticle", &Animal_HealthInfo::_CaptureParticle);
}

void Animal_HealthInfo::Awake() {
  // Looked up before ResetMe, which applies the layer; without a physics world it stays -1 and
  // ResetMe leaves the object's layer alone.
  if (PhysicsWorld* physics = world()->FindService<PhysicsWorld>())
    animalLayer_ = physics->LayerFromName("Animal");
  // Remembers the authored offset, because Capture later moves the burst out from under the
  // animal.
  if (_CaptureParticle) _Position = _CaptureParticle->transform()->localPosition();
  // Darts that hit stay in the spine; its room for them is made here, not on a hit.
  if (_Spine) _Spine->transform()->ReserveChildren(static_cast<size_t>(_Spine->transform()->childCount()) + 8);
  ResetMe();
}

void Animal_HealthInfo::SetColliderActive(Collider* c, bool on) {
  if (c) c->SetEnabled(on);
}

void Animal_HealthInfo::ResetMe() {
  // Health is refilled from the species data when there is any, otherwise from the _MaxHealth
  // already set.
  if (_AnimalCommunicator && _AnimalCommunicator->Pub_AnimalData)
    _MaxHealth = _AnimalCommunicator->Pub_AnimalData->MaxHealth;
  _Health = _MaxHealth;
  SetColliderActive(_DeathCollider, false);
  SetColliderActive(_Collider, true);
  gameObject()->SetTag(Tags::Animal);
  if (animalLayer_ >= 0) gameObject()->SetLayer(animalLayer_);
  if (_Canvas) _Canvas->SetActive(false);
  if (_HealthBar) _HealthBar->transform()->SetLocalScale(Vec3(1));
  // The badge is kept active but scaled to nothing, so MaxText only has to change its scale.
  if (_Max) {
    _Max->SetActive(true);
    _Max->transform()->SetLocalScale(Vec3(0));
  }
}

bool Animal_HealthInfo::Damage(int damage, GameObject* obj) {
  const bool dead = Health_Info::Damage(damage, obj);
  if (dead) {
    gameObject()->SetTag(Tags::Animal_Death);
    SetColliderActive(_DeathCollider, true);
    SetColliderActive(_Collider, false);
  }
  // Keeps the dart's world pose, so it stays where it struck and then follows the spine. Melee
  // hits pass null here.
  if (obj && _Spine) obj->transform()->SetParent(_Spine->transform(), true);
  return dead;
}

void Animal_HealthInfo::ShowHealth() {
  if (!_HealthBar) return;
  // A maximum of 0 gives an empty bar instead of a division by zero. Health 3 of 4 scales the bar
  // to 0.75 along x, and the clamp keeps overkill from turning it negative.
  const float f = _MaxHealth == 0
                      ? 0.0f
                      : std::clamp(static_cast<float>(_Health) / static_cast<float>(_MaxHealth), 0.0f, 1.0f);
  _HealthBar->transform()->SetLocalScale(Vec3(f, 1, 1));
}

void Animal_HealthInfo::PlayDeathAnimation(int damage, GameObject* obj) {
  _Target = obj;
  // The keeper is held back from Damage, which would otherwise attach it to the spine like a dart.
  Damage(damage, nullptr);
  if (_Target && _AnimalCommunicator) {
    Character_Communicator* keeper = _Target->GetComponent<Character_Communicator>();
    Animal_Data_ScriptableObject* data = _AnimalCommunicator->Pub_AnimalData;
    if (keeper && keeper->Pub_Character_Weapon_Switch_Handler)
      keeper->Pub_Character_Weapon_Switch_Handler->Attack(data ? data->_WeaponData : nullptr,
                                                          _AnimalCommunicator->gameObject());
  }
  _Target = nullptr;
  ShowHealth();
}

// Switches the colliders' whole objects, not the enabled flags that SetColliderActive sets, so the
// choice between body and death collider is kept.
void Animal_HealthInfo::OnEnableDisable(bool value) {
  if (_Collider) _Collider->gameObject()->SetActive(value);
  if (_DeathCollider) _DeathCollider->gameObject()->SetActive(value);
  if (_Canvas && !_Canvas->activeSelf()) _Canvas->SetActive(true);
}

void Animal_HealthInfo::Release_Darts() {
  if (!_Spine) return;
  Transform* spine = _Spine->transform();
  // Walks backwards because a released dart may leave the spine and shift the children after it.
  // The second bounds check covers a release that removes more than one child. Children without
  // Bullet_Info stay.
  for (int i = spine->childCount(); i-- > 0;)
    if (i < spine->childCount())
      if (Bullet_Info* dart = spine->GetChild(i)->gameObject()->GetComponent<Bullet_Info>())
        dart->ReleaseMe();
}

void Animal_HealthInfo::TurnOn_DeathCollider() {
  SetColliderActive(_DeathCollider, true);
}

void Animal_HealthInfo::MaxText() {
  if (!_Max) return;
  // Halts a shrink still running from an earlier flash before the badge returns to full size. It
  // then shows for one second and shrinks away in a quarter of a second.
  Tween::Pause(_Max);
  _Max->transform()->SetLocalScale(Vec3(1));
  Tween::DOScale(_Max->transform(), 0.0f, 0.25f).SetEase(Ease::InOutQuad).SetDelay(1.0f);
}

void Animal_HealthInfo::Permanent_Death() {
  SetColliderActive(_Collider, false);
  SetColliderActive(_DeathCollider, false);
  if (_AnimalCommunicator && _AnimalCommunicator->Pub_AnimalAnimatorController)
    _AnimalCommunicator->Pub_AnimalAnimatorController->Idle(-1);
}

void Animal_HealthInfo::Capture() {
  if (_CaptureParticle && _AnimalCommunicator) {
    Transform* burst = _CaptureParticle->transform();
    // Brings the burst back to the animal at its remembered offset, since an earlier capture may
    // have left it under the clone parent.
    burst->SetParent(_AnimalCommunicator->transform(), false);
    burst->SetLocalPosition(_Position);
    _CaptureParticle->gameObject()->SetActive(true);
    // Moved out with its world pose kept, so the burst can play on in place when the animal itself
    // is moved or switched off.
    if (GameObject* clones = Static_Events::Game_Play_Events.Get_CloneParent())
      burst->SetParent(clones->transform(), true);
    _CaptureParticle->Play();
  }
  if (_AnimalCommunicator && _AnimalCommunicator->Pub_AnimalData &&
      _AnimalCommunicator->Pub_AnimalData->_SoundData)
    _AnimalCommunicator->Pub_AnimalData->_SoundData->Play_CaptureSound(_AudioSource);
}
