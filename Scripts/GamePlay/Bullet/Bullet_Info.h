// A dart from the keeper's gun: flies straight from the muzzle, sticks into the first animal it
// touches and deals its damage, then stays there for 15 seconds (a miss ends after 1 second)
// before going back to its pool. An animal the dart killed is never collected by the keeper
// (only animals swung at are), so when the dart's stay ends it takes that body off the field:
// the animal goes back to its pool and frees its place under the species' ceiling.
#pragma once

#include "Engine/Core/Math.h"
#include "GamePlay/Timer_Update.h"

class Collider;
class Generic_Trigger_Enter;
class TrailRenderer;
class Animal_HealthInfo;
class Player_Gun_Weapon_Handler;
class Pooling_Objects_Manager;
class AudioSource;
class GameSetting_ScriptableObject;
class ParticleSystem;

class Bullet_Info : public Timer_Update {
 public:
  static constexpr float kMissLifetime = 1.0f;
  static constexpr float kStuckLifetime = 15.0f;

  void OnEnable() override;
  void OnDisable() override;
  void FixedUpdate() override;
  void Timer_Complete() override;
  virtual void Bullet_Emission(bool value);

  // Back to the pool now (the animal it sticks in is being put away).
  void ReleaseMe();
  void Initialization(Player_Gun_Weapon_Handler* player_Gun_Weapon_Handler, const Vec3& direction,
                      Pooling_Objects_Manager* pooling_Objects_Manager);
  bool IsFlying() const { return _RemoveDistance; }

  Collider* _Collider = nullptr;
  GameObject* _Rig = nullptr;
  Generic_Trigger_Enter* _GenericTriggerEnter = nullptr;
  TrailRenderer* _TrailRenderer = nullptr;
  float accelerationSpeed = 30;
  Vec3 targetDirection{0, 0, 0};
  Vec3 currentVelocity{0, 0, 0};
  Animal_HealthInfo* animal_HealthInfo = nullptr;
  Player_Gun_Weapon_Handler* _PlayerGunWeapon_Handler = nullptr;
  Pooling_Objects_Manager* _PoolingObjectsManager = nullptr;
  bool _RemoveDistance = false;
  AudioSource* _AudioSource = nullptr;
  GameSetting_ScriptableObject* _GameSetting = nullptr;
  int _Damage = 2;
  ParticleSystem* _BulletParticle = nullptr;
  Animal_HealthInfo* _KilledAnimal = nullptr;  // the animal this dart killed, until it is cleared

 private:
  void Impact(GameObject* other);
};
