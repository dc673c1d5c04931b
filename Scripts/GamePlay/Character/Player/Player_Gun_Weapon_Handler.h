// The dart gun: animal bodies inside its aiming zone are its targets. Fire() turns the keeper
// to the nearest one, and a tenth of a second after the recoil starts a dart flies at it.
#pragma once

#include <vector>

#include "GamePlay/Character/Character_Weapon_Handler.h"

class Pooling_Objects_Manager;
class Generic_Trigger_Enter;
class ParticleSystem;
class Animal_Detector;

class Player_Gun_Weapon_Handler : public Character_Weapon_Handler {
 public:
  void OnEnable() override;
  void OnDisable() override;
  void Timer_Complete() override;

  // Requests a shot; nothing happens while one is under way or with nobody in the zone.
  void Fire();
  // The aim object of the nearest animal in the zone (the earliest entry on a tie), or none.
  GameObject* FindNearestTarget();
  void ShootDelay();
  void ShootBullet();
  void Remove_Target(GameObject* target);
  bool IsShooting() const { return Shoottng; }
  bool HasTargets() const { return !_TargetList.empty(); }

  GameObject* _ShootPoint = nullptr;
  Pooling_Objects_Manager* _Pooling_Objects_Manager = nullptr;
  GameObject* _Target = nullptr;
  Generic_Trigger_Enter* _GenericTriggerEnter = nullptr;
  std::vector<GameObject*> _TargetList;
  bool Shoottng = false;
  ParticleSystem* _ShootEffectParticle = nullptr;
  Animal_Detector* animal_HealthInfo = nullptr;
  float _AutoFireRate = 1;
  float _CurrentAutoFireRate = 0;
  GameObject* _Gun = nullptr;

 private:
  void ZoneEnter(GameObject* other);
  void ZoneExit(GameObject* other);
};
