// Player_Gun_Weapon_Handler.
#include "GamePlay/Character/Player/Player_Gun_Weapon_Handler.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Engine/Audio/AudioSource.h"
#include "Engine/Reflect/Registry.h"
#include "Engine/Render/ParticleSystem.h"
#include "GamePlay/Animal/Animal_Communicator.h"
#include "GamePlay/Animal/Animal_Detector.h"
#include "GamePlay/Bullet/Bullet_Info.h"
#include "GamePlay/Character/Character_Communicator.h"
#include "GamePlay/Character/Character_Movement.h"
#include "GamePlay/Character/Player/Player_Gun_Appearance_Handler.h"
#include "GamePlay/Generic_Trigger_Enter.h"
#include "GamePlay/Pooling_Objects_Manager.h"
#include "GameSetting_ScriptableObject.h"
#include "Integer_ScriptableObject.h"
#include "Tags.h"

// Keeps the animals reported by the trigger zone and carries one shot at a time through a chain of
// steps. Fire picks the target and turns the keeper, ShootDelay starts the recoil and the timer,
// and Timer_Complete leads to ShootBullet, which launches a pooled dart. Shoottng is raised in
// Fire and dropped in ShootBullet, so requests in between are ignored. _Target is chosen once in
// Fire, so the dart goes for that animal even if another comes nearer meanwhile.
WK_REGISTER(Player_Gun_Weapon_Handler, Character_Weapon_Handler) {
  t.Field("_ShootPoint", &Player_Gun_Weapon_Handler::_ShootPoint);
  t.Field("_Pooling_Objects_Manager", &Player_Gun_Weapon_Handler::_Pooling_Objects_Manager);
  t.Field("_GenericTriggerEnter", &Player_Gun_Weapon_Handler::_GenericTriggerEnter);
  t.Field("_ShootEffectParticle", &Player_Gun_Weapon_Handler::_ShootEffectParticle);
  t.Field("_AutoFireRate", &Player_Gun_Weapon_Handler::_AutoFireRate);
  t.Field("_Gun", &Player_Gun_Weapon_Handler::_Gun);
  t.Operation("Fire", &Player_Gun_Weapon_Handler::Fire);
}

void Player_Gun_Weapon_Handler::OnEnable() {
  _TargetList.reserve(32);
  if (!_GenericTriggerEnter) return;
  _GenericTriggerEnter->Trigger_Enter_Event.Add(this, &Player_Gun_Weapon_Handler::ZoneEnter);
  _GenericTriggerEnter->Trigger_Exit_Event.Add(this, &Player_Gun_Weapon_Handler::ZoneExit);
}

void Player_Gun_Weapon_Handler::OnDisable() {
  if (!_GenericTriggerEnter) return;
  _GenericTriggerEnter->Trigger_Enter_Event.Remove(this, &Player_Gun_Weapon_Handler::ZoneEnter);
  _GenericTriggerEnter->Trigger_Exit_Event.Remove(this, &Player_Gun_Weapon_Handler::ZoneExit);
}

void Player_Gun_Weapon_Handler::ZoneEnter(GameObject* other) {
  if (!other || !other->CompareTag(Tags::Animal)) return;
  // An object is listed once however often the zone reports it, so the single erase in
  // Remove_Target is enough to forget it.
  if (std::find(_TargetList.begin(), _TargetList.end(), other) == _TargetList.end())
    _TargetList.push_back(other);
  animal_HealthInfo = other->GetComponent<Animal_Detector>();
}

void Player_Gun_Weapon_Handler::ZoneExit(GameObject* other) {
  if (!other) return;
  // Whatever its tag now: a body netted or killed in the zone is retagged before its collider
  // leaves, and would otherwise stay a target (and SHOOT on screen) for good.
  Remove_Target(other);
  if (!other->CompareTag(Tags::Animal)) return;
  animal_HealthInfo = other->GetComponent<Animal_Detector>();
}

// An object that is not listed is ignored. Erasing keeps the order of the others, on which the tie
// rule of FindNearestTarget depends.
void Player_Gun_Weapon_Handler::Remove_Target(GameObject* target) {
  auto it = std::find(_TargetList.begin(), _TargetList.end(), target);
  if (it != _TargetList.end()) _TargetList.erase(it);
}

GameObject* Player_Gun_Weapon_Handler::FindNearestTarget() {
  const Vec3 from =
      _CharacterCommunicator ? _CharacterCommunicator->transform()->position() : transform()->position();
  GameObject* best = nullptr;
  float bestD = std::numeric_limits<float>::max();
  for (GameObject* o : _TargetList) {
    if (!o) continue;
    const Vec3 d = o->transform()->position() - from;
    // Squared lengths sort like lengths and need no root: an offset of (3, 0, 4) gives 25 and
    // beats (0, 0, 6) with 36.
    const float d2 = glm::dot(d, d);
    if (d2 < bestD) {  // strictly smaller: the earliest entry wins a tie
      bestD = d2;
      best = o;
    }
  }
  if (!best) return nullptr;
  Animal_Detector* detector = best->GetComponent<Animal_Detector>();
  // Distance is measured to the listed body, but the aim object is what comes back. If the nearest
  // animal has none, the result is null and Fire starts no shot.
  return detector && detector->_Animal_Communicator ? detector->_Animal_Communicator->Pub_GunTarget : nullptr;
}

void Player_Gun_Weapon_Handler::Fire() {
  if (Shoottng || _TargetList.empty()) return;
  _Target = FindNearestTarget();
  if (!_Target) return;
  // Raised only once a target is found, so a failed search leaves the gun ready, and before the
  // turn, so a second press during it is refused.
  Shoottng = true;
  if (_CharacterCommunicator && _CharacterCommunicator->Pub_CharacterMovement)
    _CharacterCommunicator->Pub_CharacterMovement->Look_At(_Target->transform()->position(),
                                                           [this] { ShootDelay(); });
  else
    ShootDelay();
}

void Player_Gun_Weapon_Handler::ShootDelay() {
  SetTimer(0.1f);
  if (_CharacterCommunicator && _CharacterCommunicator->Pub_GunAppearanceHandler)
    _CharacterCommunicator->Pub_GunAppearanceHandler->ShootAnimation();
}

void Player_Gun_Weapon_Handler::Timer_Complete() {
  ShootBullet();
}

void Player_Gun_Weapon_Handler::ShootBullet() {
  // A timer that runs out with no shot under way launches nothing.
  if (!Shoottng) return;
  _CurrentAutoFireRate = _AutoFireRate;
  if (_CharacterCommunicator && _Target) {
    Transform* root = _CharacterCommunicator->transform();
    const Vec3 d = _Target->transform()->position() - root->position();
    // Faces the target again, as it may have moved during the delay. The yaw is measured from +z:
    // an offset of (1, 0, 1) gives 45 degrees, (1, 0, 0) gives 90. A target straight above or
    // below has no yaw, so the turn is skipped.
    if (d.x * d.x + d.z * d.z > 1e-8f) root->SetEulerAngles(Vec3(0, std::atan2(d.x, d.z) * Math::Rad2Deg, 0));
    root->SetEulerAngles(Vec3(0, transform()->eulerAngles().y, 0));
  }
  // Lowered before the checks below, so a shot without a dart or target does not block the gun for
  // good.
  Shoottng = false;
  GameObject* dart = _Pooling_Objects_Manager ? _Pooling_Objects_Manager->GetObject() : nullptr;
  if (!dart || !_ShootPoint || !_Target) return;
  dart->transform()->SetParent(_ShootPoint->transform(), false);
  // Aims from the muzzle point rather than from the keeper, in world space.
  Vec3 direction = _Target->transform()->position() - _ShootPoint->transform()->position();
  const float len = glm::length(direction);
  // Scales to length 1, so (0, 3, 4) becomes (0, 0.6, 0.8); a target on the muzzle point gives a
  // zero direction instead of a division by zero.
  direction = len > 0.00001f ? direction / len : Vec3(0);
  dart->transform()->SetLocalPosition(Vec3(0));
  dart->transform()->SetLocalEulerAngles(Vec3(0));
  if (Bullet_Info* bullet = dart->GetComponent<Bullet_Info>())
    bullet->Initialization(this, direction, _Pooling_Objects_Manager);
  if (_ShootEffectParticle) {
    GameObject* flash = _ShootEffectParticle->gameObject();
    // Switching off first restarts the flash when the last one is still active; switching on an
    // active object would change nothing.
    if (flash->activeSelf()) flash->SetActive(false);
    flash->SetActive(true);
  }
}
