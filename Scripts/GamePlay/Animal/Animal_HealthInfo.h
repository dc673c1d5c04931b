// A wild animal's health: takes the keeper's swings and the gun's darts, decides when the
// animal is beaten, shows the health bar and the carrying-limit badge, and plays the capture
// burst. A beaten animal lies on its death collider until the keeper's weapon collects it.
// The species classes add their own reaction to a hit.
#pragma once

#include "Engine/Core/Math.h"
#include "GamePlay/Character/Health_Info.h"

class Collider;
class Animal_Communicator;
class Attack_Animal_Intelligence;
class Timer_Update;
class ParticleSystem;

class Animal_HealthInfo : public Health_Info {
 public:
  void Awake() override;
  // True when this hit leaves the animal dead. A given `obj` (a dart) sticks to the spine.
  bool Damage(int damage, GameObject* obj) override;
  virtual void Permanent_Death();
  // A melee hit by the keeper (`obj`), who then swings the species' weapon.
  virtual void PlayDeathAnimation(int damage, GameObject* obj);
  virtual void Stop_DeathAnimation() { _Target = nullptr; }
  virtual void ResetMe();
  virtual void Capture();
  virtual void OnEnableDisable(bool value);

  void TurnOn_DeathCollider();
  // Darts stuck in the animal go back to their pool (the animal is going back to its own).
  void Release_Darts();
  // Flashes the carrying-limit badge.
  void MaxText();
  void Initialization() {}
  Animal_Communicator* Get_AnimalCommunicator() const { return _AnimalCommunicator; }

  Collider* _Collider = nullptr;
  Collider* _DeathCollider = nullptr;
  Animal_Communicator* _AnimalCommunicator = nullptr;
  GameObject* _Spine = nullptr;
  Attack_Animal_Intelligence* _AttackAnimalIntelligence = nullptr;
  GameObject* _Canvas = nullptr;
  GameObject* _HealthBar = nullptr;
  GameObject* _Max = nullptr;
  Timer_Update* _TimerUpdate = nullptr;
  GameObject* _Target = nullptr;
  ParticleSystem* _CaptureParticle = nullptr;
  Vec3 _Position{0, 0, 0};

 protected:
  void SetColliderActive(Collider* c, bool on);
  void ShowHealth();
  int animalLayer_ = -1;
};
