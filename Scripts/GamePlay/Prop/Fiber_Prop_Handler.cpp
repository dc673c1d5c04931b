// Fiber_Prop_Handler.
#include "GamePlay/Prop/Fiber_Prop_Handler.h"

#include "Engine/Reflect/Registry.h"
#include "Engine/Render/MeshRenderer.h"
#include "Engine/Render/ParticleSystem.h"
#include "Engine/Tween/Tween.h"
#include "GamePlay/Prop/Prop_Data_ScriptableObject.h"

// Fells a prop piece by piece, counting _CurrentLength down as an index into _PropData from the
// last piece to the first. Each hit through CutTheProp shows the cut material, shakes the prop and
// starts the timer; Timer_Complete puts the normal material back and finishes the prop once the
// index is below zero. ResetMe has to run before the first hit, since it sets that index.
WK_REGISTER(Fiber_Prop_Handler, Prop_Handler) {
  t.Field("_PropData", &Fiber_Prop_Handler::_PropData);
  t.Field("_PerHit", &Fiber_Prop_Handler::_PerHit).Min(1);
  t.Field("_HitDelay", &Fiber_Prop_Handler::_HitDelay).Min(0);
  t.Field("_CutEffectParticle", &Fiber_Prop_Handler::_CutEffectParticle);
}

void Fiber_Prop_Handler::ResetMe() {
  Prop_Handler::ResetMe();
  _HitCount = 0;
  // An empty _PropData gives -1, which counts as complete, so hits are ignored from the start.
  _CurrentLength = static_cast<int>(_PropData.size()) - 1;
  Smash(false);
  for (MeshRenderer* piece : _PropData)
    if (piece) piece->gameObject()->SetActive(true);
}

void Fiber_Prop_Handler::Smash(bool isSmash) {
  if (!_PropType) return;
  Material* m = isSmash ? _PropType->Cut_Material : _PropType->Original_Material;
  for (MeshRenderer* piece : _PropData)
    if (piece) piece->SetMaterial(m);
}

void Fiber_Prop_Handler::CutTheProp() {
  if (_CurrentLength < 0) return;  // already felled: nothing left to cut or earn
  Prop_Handler::CutTheProp();
  ++_HitCount;
  Tween::Pause(transform());
  Smash(true);

  const int perHit = std::max(1, _PerHit);  // a zero would divide by zero
  float flash = _HitDelay;
  // With three pieces and _PerHit 2, hits 2 and 4 hide pieces 2 and 1, and hit 6 finds index 0 and
  // shrinks the whole body.
  if (perHit == 1 || (_HitCount >= 2 && _HitCount % perHit == 0)) {
    if (_CurrentLength == 0) {
      if (_MainChild) Tween::DOScale(_MainChild->transform(), 0.0f, 0.5f).SetEase(Ease::Linear);
      PlayDestroySound();
      // Matches the 0.5 s shrink, so CompleteFunction does not deactivate the prop before the
      // shrink has had its time.
      flash = 0.5f;
    } else if (_PropData[static_cast<size_t>(_CurrentLength)]) {
      _PropData[static_cast<size_t>(_CurrentLength)]->gameObject()->SetActive(false);
    }
    --_CurrentLength;
    EarnOne();
  }
  Tween::DOShakeRotation(transform(), 0.5f, Vec3(2.5f, 0, 1.25f), 12, 12, true).SetEase(Ease::Linear);
  SetTimer(flash);
  if (_CutEffectParticle) _CutEffectParticle->Play();
}

void Fiber_Prop_Handler::Timer_Complete() {
  Smash(false);
  if (IsComplete()) CompleteFunction();
}
