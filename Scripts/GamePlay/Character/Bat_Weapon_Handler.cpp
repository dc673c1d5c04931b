// Bat_Weapon_Handler.
#include "GamePlay/Character/Bat_Weapon_Handler.h"

#include "Engine/Audio/AudioSource.h"
#include "Engine/Reflect/Registry.h"
#include "Engine/Render/Material.h"
#include "Engine/Render/MeshRenderer.h"
#include "Engine/Render/ParticleSystem.h"
#include "Engine/Tween/Tween.h"
#include "GamePlay/Character/Character_Communicator.h"
#include "GameSetting_ScriptableObject.h"
#include "Integer_ScriptableObject.h"

// Shows the bat at full size, starts the inherited swing and restarts the hit particles when the
// weapon closes. The base class reaches the bat through `Weapon` and the particles through
// `AfterClose`.
WK_REGISTER(Bat_Weapon_Handler, Melee_Weapon_Handler) {
  t.Field("_Bat", &Bat_Weapon_Handler::_Bat);
  t.Field("_HitParticles", &Bat_Weapon_Handler::_HitParticles);
}

void Bat_Weapon_Handler::AttackCommand(int /*value*/) {
  HideObjectToOff();
  if (_Bat) {
    _Bat->SetActive(true);
    // A tween still running on the bat would go on changing it after the scale is set to 1.
    Tween::Pause(_Bat->transform());
    _Bat->transform()->SetLocalScale(Vec3(1));
  }
  SwingAnimation();
}

void Bat_Weapon_Handler::AfterClose() {
  for (ParticleSystem* p : _HitParticles) {
    if (!p) continue;
    // Stopped first, so that particles still playing from the last swing start afresh.
    p->Stop();
    p->Play();
  }
}
