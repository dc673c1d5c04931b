// Bullet_Info.
#include "GamePlay/Bullet/Bullet_Info.h"

#include "Engine/Audio/AudioSource.h"
#include "Engine/Core/World.h"
#include "Engine/Physics/Collider.h"
#include "Engine/Reflect/Registry.h"
#include "Engine/Render/ParticleSystem.h"
#include "Engine/Render/TrailRenderer.h"
#include "Engine/Tween/Tween.h"
#include "GamePlay/Animal/Animal_Communicator.h"
#include "GamePlay/Animal/Animal_HealthInfo.h"
#include "GamePlay/Character/Player/Player_Gun_Weapon_Handler.h"
#include "GamePlay/Generic_Trigger_Enter.h"
#include "GamePlay/Pooling_Objects_Manager.h"
#include "GameSetting_ScriptableObject.h"
#include "Sound/Character_Sound_ScriptableObject.h"
#include "Sound/Sounds_Data_ScriptableObject.h"
#include "Static_Events.h"
#include "Tags.h"

// Runs a pooled dart through one shot. `Initialization` resets what the last shot left behind and
// starts the flight, `FixedUpdate` moves the dart, and `Impact` deals the damage and ends the
// flight. The timer covers both outcomes: it first holds the miss lifetime and is set anew on a
// hit, and its end releases the dart. `_RemoveDistance` is true only while the dart flies and
// gates both movement and hits.
WK_REGISTER(Bullet_Info, Timer_Update) {
  t.Field("_Collider", &Bullet_Info::_Collider);
  t.Field("_Rig", &Bullet_Info::_Rig);
  t.Field("_GenericTriggerEnter", &Bullet_Info::_GenericTriggerEnter);
  t.Field("_TrailRenderer", &Bullet_Info::_TrailRenderer);
  t.Field("accelerationSpeed", &Bullet_Info::accelerationSpeed);
  t.Field("_AudioSource", &Bullet_Info::_AudioSource);
  t.Field("_GameSetting", &Bullet_Info::_GameSetting);
  t.Field("_Damage", &Bullet_Info::_Damage);
  t.Field("_BulletParticle", &Bullet_Info::_BulletParticle);
}

void Bullet_Info::OnEnable() {
  if (_GenericTriggerEnter) _GenericTriggerEnter->Trigger_Enter_Event.Add(this, &Bullet_Info::Impact);
}

// Undoes the subscription from `OnEnable`, so that a dart lying in the pool no longer answers
// trigger events.
void Bullet_Info::OnDisable() {
  if (_GenericTriggerEnter) _GenericTriggerEnter->Trigger_Enter_Event.Remove(this, &Bullet_Info::Impact);
  Tween::Pause(transform());
}

void Bullet_Info::Bullet_Emission(bool value) {
  if (_BulletParticle) _BulletParticle->SetEmissionEnabled(value);
}

void Bullet_Info::Initialization(Player_Gun_Weapon_Handler* player_Gun_Weapon_Handler, const Vec3& direction,
                                 Pooling_Objects_Manager* pooling_Objects_Manager) {
  // `Impact` switched the collider off at the last hit, so it has to be switched on again for each
  // shot.
  if (_Collider) _Collider->SetEnabled(true);
  if (_TrailRenderer) {
    _TrailRenderer->gameObject()->SetActive(true);
    // Clearing the trail keeps points of an earlier flight from being drawn in this one.
    _TrailRenderer->Clear();
  }
  Bullet_Emission(true);
  if (_BulletParticle) _BulletParticle->Play();
  _PlayerGunWeapon_Handler = player_Gun_Weapon_Handler;
  // A kill left from an earlier shot would otherwise make `Timer_Complete` release that animal
  // again.
  _KilledAnimal = nullptr;
  // The starting speed scales with the length of `direction`, while the direction kept for the
  // flight is normalised. A length of 2 at speed 30 starts at 60 and then eases towards 30.
  currentVelocity = direction * accelerationSpeed;
  const float len = glm::length(direction);
  // A direction of almost no length becomes zero instead of being divided by a tiny number.
  targetDirection = len > 0.00001f ? direction / len : Vec3(0);
  SetTimer(kMissLifetime);
  gameObject()->SetActive(true);
  GameObject* clones = Static_Events::Game_Play_Events.Get_CloneParent();
  transform()->SetParent(clones ? clones->transform() : nullptr, true);
  _PoolingObjectsManager = pooling_Objects_Manager;
  _RemoveDistance = true;
  if (_GameSetting && _GameSetting->SoundsData && _GameSetting->SoundsData->CharacterSounds)
    _GameSetting->SoundsData->CharacterSounds->Play_ShootSound(_AudioSource);
  Tween::Pause(transform());
  transform()->SetLocalScale(Vec3(1));
}

void Bullet_Info::FixedUpdate() {
  if (!_PoolingObjectsManager || !_RemoveDistance) return;
  const float step = Time::fixedDeltaTime();
  const Vec3 goal = targetDirection * accelerationSpeed;
  // Closes a share of the gap to the goal velocity equal to the step in seconds. With a step of
  // 0.02, a speed of 60 and a goal of 30 along the same line, the next speed is 60 - 30 * 0.02 =
  // 59.4.
  currentVelocity += (goal - currentVelocity) * Math::Clamp01(step);
  transform()->SetPosition(transform()->position() + currentVelocity * step);
  // A zero velocity gives no direction to look along, so the dart keeps its rotation.
  if (glm::dot(currentVelocity, currentVelocity) > 0)
    transform()->LookAt(transform()->position() + currentVelocity);
}

void Bullet_Info::Impact(GameObject* other) {
  // Contacts with anything not tagged as an animal are ignored and the dart flies on. After the
  // first hit the flag is false, so one dart cannot damage a second animal.
  if (!_RemoveDistance || !other || !other->CompareTag(Tags::Animal)) return;
  if (Animal_HealthInfo* health = other->GetComponent<Animal_HealthInfo>()) {
    animal_HealthInfo = health;
    // Has to be read before the damage is dealt. A dart that hits an animal already dead must not
    // claim the kill, or it would later take away a body it did not fell.
    const bool wasAlive = !health->IsDead();
    if (health->Damage(_Damage, gameObject())) {
      if (_PlayerGunWeapon_Handler) _PlayerGunWeapon_Handler->Remove_Target(other);
      if (wasAlive) _KilledAnimal = health;
    }
  }
  // An animal without a health component takes no damage but still ends the flight from here on.
  if (_Collider) _Collider->SetEnabled(false);
  _RemoveDistance = false;
  SetTimer(kStuckLifetime);
  Bullet_Emission(false);
  if (_AudioSource)
    if (GameObject* keep = Static_Events::Game_Play_Events.Get_Object())
      _AudioSource->transform()->SetParent(keep->transform(), true);
}

void Bullet_Info::Timer_Complete() {
  // Copied first because `ReleaseMe` clears `_KilledAnimal`.
  Animal_HealthInfo* killed = _KilledAnimal;
  ReleaseMe();
  // A body still lying where the dart felled it (not collected meanwhile, not respawned).
  if (killed && killed->IsDead() && killed->gameObject()->activeInHierarchy())
    if (Animal_Communicator* animal = killed->Get_AnimalCommunicator()) animal->Release(0);
}

void Bullet_Info::ReleaseMe() {
  // Stopping the timer keeps a dart released early from completing later while it lies in the pool
  // or flies its next shot. Clearing the kill leaves the animal to whoever called.
  StopTimer();
  _RemoveDistance = false;
  _KilledAnimal = nullptr;
  if (_PoolingObjectsManager) _PoolingObjectsManager->Release(gameObject());
}
