// Stone_Prop_Handler.
#include "GamePlay/Prop/Stone_Prop_Handler.h"

#include "Engine/Reflect/Registry.h"
#include "Engine/Render/ParticleSystem.h"
#include "Static_Events.h"

// Adds break particles and lasting parts to the fibre plant's cutting, and registers both fields
// as data.
WK_REGISTER(Stone_Prop_Handler, Fiber_Prop_Handler) {
  t.Field("_Parmanent_Objects", &Stone_Prop_Handler::_Parmanent_Objects);
  t.Field("_StoneBreakParticle", &Stone_Prop_Handler::_StoneBreakParticle);
}

void Stone_Prop_Handler::Start() {
  Fiber_Prop_Handler::Start();
  GameObject* clones = Static_Events::Game_Play_Events.Get_CloneParent();
  if (!clones) return;
  // Moved out of the stone's own hierarchy, so hiding the stone does not hide them too.
  if (_StoneBreakParticle) _StoneBreakParticle->transform()->SetParent(clones->transform(), true);
  for (GameObject* o : _Parmanent_Objects)
    if (o) o->transform()->SetParent(clones->transform(), true);
}

void Stone_Prop_Handler::CutTheProp() {
  // Read before the base call, which may change _CurrentLength.
  const bool standing = _CurrentLength >= 0;
  Fiber_Prop_Handler::CutTheProp();
  if (standing && _StoneBreakParticle) _StoneBreakParticle->Play();
}
