// Character_Communicator.
#include "GamePlay/Character/Character_Communicator.h"

#include <algorithm>
#include <vector>

#include "Engine/Physics/CharacterController.h"
#include "Engine/Reflect/Registry.h"
#include "Engine/Render/Mesh.h"
#include "Engine/Render/MeshRenderer.h"
#include "Engine/Tween/Tween.h"
#include "GamePlay/Character/Character_Animal_Collection_Handler.h"
#include "GamePlay/Character/Character_AnimatorController.h"
#include "GamePlay/Character/Character_Arrow_Handler.h"
#include "GamePlay/Character/Character_HealthInfo.h"
#include "GamePlay/Character/Character_Movement.h"
#include "GamePlay/Character/Character_Prop_Handler.h"
#include "GamePlay/Character/Character_Weapon_Handler.h"
#include "GamePlay/Character/Character_Weapon_Switch_Handler.h"
#include "GamePlay/Character/Player/Player_Data_ScriptableObject.h"
#include "GamePlay/Character/Player/Player_Gun_Appearance_Handler.h"
#include "GameSetting_ScriptableObject.h"

// Publishes the keeper's links by name for authoring, measures how large the keeper is drawn and
// hands speed upgrades to the movement. The measurement starts from the capsule and is only ever
// raised by the meshes found under this object. Its result stays in drawn_, so later callers get
// the same reference without another walk through the children. Disabling the component pauses the
// tweens on its transform.
WK_REGISTER(Character_Communicator, Component) {
  t.Field("Pub_CharacterMovement", &Character_Communicator::Pub_CharacterMovement);
  t.Field("Pub_AnimatorController", &Character_Communicator::Pub_AnimatorController);
  t.Field("Pub_HealthInfo", &Character_Communicator::Pub_HealthInfo);
  t.Field("Pub_Character_Prop_Handler", &Character_Communicator::Pub_Character_Prop_Handler);
  t.Field("Pub_GameSetting", &Character_Communicator::Pub_GameSetting);
  t.Field("Pub_CaptureParent", &Character_Communicator::Pub_CaptureParent);
  t.Field("Pub_Backpack", &Character_Communicator::Pub_Backpack);
  t.Field("Pub_PlayerData", &Character_Communicator::Pub_PlayerData);
  t.Field("Pub_WeaponHandler", &Character_Communicator::Pub_WeaponHandler);
  t.Field("Pub_GunAppearanceHandler", &Character_Communicator::Pub_GunAppearanceHandler);
  t.Field("Pub_Character_Weapon_Switch_Handler",
          &Character_Communicator::Pub_Character_Weapon_Switch_Handler);
  t.Field("Pub_Character_Animal_Collection_Handler",
          &Character_Communicator::Pub_Character_Animal_Collection_Handler);
  t.Field("Pub_Character_Arrow_Handler", &Character_Communicator::Pub_Character_Arrow_Handler);
}

// The flag is set before the work, so whatever the first call finds is final: a part added or
// rescaled later does not change the size. Without a CharacterController the defaults of 2.0 high
// and 0.5 round stay as the lower bound.
const Character_Communicator::DrawnSize& Character_Communicator::Drawn() {
  if (drawnMeasured_) return drawn_;
  drawnMeasured_ = true;
  if (const auto* body = GetComponent<CharacterController>()) {
    drawn_.height = body->height;
    drawn_.radius = body->radius;
  }
  std::vector<MeshRenderer*> parts;
  gameObject()->GetComponentsInChildren(parts);
  const Vec3 feet = transform()->position();
  for (const MeshRenderer* r : parts) {
    const Mesh* mesh = Mesh::Primitive(r->mesh);
    if (!mesh) continue;
    const Mat4 m = r->MeshMatrix();
    // Each mesh counts as a sphere around its origin m[3], whichever way the part is turned. An
    // origin 1.9 above the feet with a radius of 0.3 raises a height of 2.0 to 2.2; if it sits 0.1
    // off the axis it reaches 0.4 sideways, and a radius of 0.5 stands.
    const float half = mesh->BoundsRadiusUnder(m);
    drawn_.height = std::max(drawn_.height, m[3].y - feet.y + half);
    drawn_.radius = std::max(drawn_.radius, glm::length(Vec2(m[3].x - feet.x, m[3].z - feet.z)) + half);
  }
  return drawn_;
}

void Character_Communicator::OnDisable() {
  Tween::Pause(transform());
}

void Character_Communicator::SetUpgrade(int speedUpgrade, int speedUpgradeLength) {
  if (Pub_CharacterMovement) Pub_CharacterMovement->SetSpeed(speedUpgrade, speedUpgradeLength);
}
