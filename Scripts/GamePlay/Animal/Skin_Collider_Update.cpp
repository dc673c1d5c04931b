// Skin_Collider_Update.
#include "GamePlay/Animal/Skin_Collider_Update.h"

#include "Engine/Physics/BoxCollider.h"
#include "Engine/Reflect/Registry.h"
#include "Engine/Render/ModelRenderer.h"
#include "GamePlay/Animal/Animal_Communicator.h"

// Looks up one animated part at start and then, each frame, moves the box collider's centre onto
// it once it has drifted too far. Without the part or the collider, and once the animal is dead,
// the box is left as it is.
WK_REGISTER(Skin_Collider_Update, Component) {
  t.Field("meshRenderer", &Skin_Collider_Update::meshRenderer);
  t.Field("_PartName", &Skin_Collider_Update::_PartName);
  t.Field("_Collider", &Skin_Collider_Update::_Collider);
  t.Field("_Communicator", &Skin_Collider_Update::_Communicator);
  t.Field("_Tolerance", &Skin_Collider_Update::_Tolerance);
}

void Skin_Collider_Update::Start() {
  // The parts exist once the model is built; look the part up once.
  if (meshRenderer) part_ = meshRenderer->FindPart(_PartName);
}

void Skin_Collider_Update::Update() {
  if (!part_ || !_Collider || (_Communicator && _Communicator->IsDead())) return;
  const Vec3 local = _Collider->transform()->InverseTransformPoint(part_->position());
  const Vec3 d = local - _Collider->center;
  // Squared lengths save a square root: with a tolerance of 0.05 the limit is 0.0025, so a drift
  // of 0.04 (0.0016) leaves the box alone.
  if (glm::dot(d, d) <= _Tolerance * _Tolerance) return;
  _Collider->center = local;
  ++_Rebuilds;
}
