// Tree_Prop_Handler.
#include "GamePlay/Prop/Tree_Prop_Handler.h"

#include "Engine/Reflect/Registry.h"
#include "Engine/Render/MeshRenderer.h"
#include "Engine/Render/ParticleSystem.h"
#include "Engine/Tween/Tween.h"
#include "GamePlay/Prop/Prop_Data_ScriptableObject.h"
#include "Static_Events.h"

// Fells a tree hit by hit and puts it back together on reset. CutTheProp counts hits, takes pieces
// off from the last entry of _PropData down to entry 0, and arms the inherited timer. When that
// runs out, Timer_Complete restores the normal material and finishes the tree if _CurrentLength is
// below 0. ResetMe has to run before the first cut, because _CurrentLength starts at -1, which
// counts as felled.
WK_REGISTER(Tree_Cut_Struct, void) {
  t.Field("TreeHeight", &Tree_Cut_Struct::TreeHeight);
  t.Field("PropPiece", &Tree_Cut_Struct::PropPiece);
}

WK_REGISTER(Tree_Prop_Handler, Prop_Handler) {
  t.Field("_Buttom", &Tree_Prop_Handler::_Buttom);
  t.Field("_PropData", &Tree_Prop_Handler::_PropData);
  t.Field("_MovingPart", &Tree_Prop_Handler::_MovingPart);
  t.Field("_HitDelay", &Tree_Prop_Handler::_HitDelay).Min(0);
  t.Field("_CutEffectParticle", &Tree_Prop_Handler::_CutEffectParticle);
}

void Tree_Prop_Handler::Awake() {
  // ResetMe returns the moving part to this position, so it is read before any cut lowers it.
  if (_MovingPart) _OriginalPosition = _MovingPart->transform()->localPosition();
  Prop_Handler::Awake();
}

void Tree_Prop_Handler::OnDisable() {
  Prop_Handler::OnDisable();
  if (_MovingPart) Tween::Pause(_MovingPart->transform());
}

void Tree_Prop_Handler::ResetMe() {
  Prop_Handler::ResetMe();
  _HitCount = 0;
  _CurrentLength = static_cast<int>(_PropData.size()) - 1;
  Smash(false);
  for (const Tree_Cut_Struct& piece : _PropData)
    if (piece.PropPiece) piece.PropPiece->gameObject()->SetActive(true);
  if (_MovingPart) _MovingPart->transform()->SetLocalPosition(_OriginalPosition);
}

void Tree_Prop_Handler::Smash(bool isSmash) {
  if (!_PropType) return;
  Material* m = isSmash ? _PropType->Cut_Material : _PropType->Original_Material;
  for (const Tree_Cut_Struct& piece : _PropData)
    if (piece.PropPiece) piece.PropPiece->SetMaterial(m);
  if (_Buttom) _Buttom->SetMaterial(m);
}

void Tree_Prop_Handler::CutTheProp() {
  // A felled tree takes no more hits: it earns nothing more and has no piece left to cut.
  if (_CurrentLength < 0) return;
  Prop_Handler::CutTheProp();
  ++_HitCount;
  Tween::Pause(transform());
  if (_MovingPart) Tween::Pause(_MovingPart->transform());
  Smash(true);

  float flash = _HitDelay;
  // Even hits cut. With three entries _CurrentLength starts at 2: hit 2 removes entry 2, hit 4
  // removes entry 1, and hit 6 fells the tree and leaves -1.
  if (_HitCount >= 2 && _HitCount % 2 == 0) {
    const size_t index = static_cast<size_t>(_CurrentLength);
    if (_CurrentLength != 0) {
      if (_MovingPart)
        Tween::DOLocalMoveY(_MovingPart->transform(), _PropData[index].TreeHeight, 0.2f).SetEase(Ease::OutBounce);
    } else {
      if (_MainChild) Tween::DOScale(_MainChild->transform(), 0.0f, 0.35f).SetEase(Ease::Linear);
      PlayDestroySound();
      if (_MovingPart)
        Tween::DOLocalMoveY(_MovingPart->transform(), _PropData[0].TreeHeight, 0.35f).SetEase(Ease::Linear);
      flash = 0.35f;  // the felled tree hides once its shrink has run
    }
    // Entry 0 stays active, so that it does not vanish before the shrink is over.
    if (_CurrentLength > 0 && _PropData[index].PropPiece) _PropData[index].PropPiece->gameObject()->SetActive(false);
    --_CurrentLength;
  }
  Tween::DOShakeRotation(transform(), 0.35f, Vec3(1, 0, 1), 10, 10, true).SetEase(Ease::Linear);
  // Each hit restarts the timer, so quick hits keep the flash on until the last one's delay has
  // passed.
  SetTimer(flash);
  EarnOne();
  if (_CutEffectParticle) _CutEffectParticle->Play();
}

void Tree_Prop_Handler::Timer_Complete() {
  Smash(false);
  if (IsComplete()) CompleteFunction();
}

void Tree_Prop_Handler::CompleteFunction() {
  // The tutorial's first task is felling a tree.
  Static_Events::Tutorial.Complete(gameObject());
  Prop_Handler::CompleteFunction();
}
