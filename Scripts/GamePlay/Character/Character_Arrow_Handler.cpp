// Character_Arrow_Handler.
#include "GamePlay/Character/Character_Arrow_Handler.h"

#include "Engine/Reflect/Registry.h"

// Set_Target switches the arrow object on or off, while Update turns it towards the stored target
// and hides it at close range by scale. The two ways of hiding are independent.
WK_REGISTER(Character_Arrow_Handler, Component) {
  t.Field("_Arrow", &Character_Arrow_Handler::_Arrow);
  t.Field("_ZeroVector", &Character_Arrow_Handler::_ZeroVector);
  t.Field("_OneVector", &Character_Arrow_Handler::_OneVector);
}

void Character_Arrow_Handler::Set_Target(GameObject* target) {
  if (target) {
    _Target = target;
    if (_Arrow) _Arrow->SetActive(true);
  } else if (_Arrow) {
    _Arrow->SetActive(false);
  }
}

void Character_Arrow_Handler::Update() {
  if (!_Target || !_Arrow) return;
  Transform* arrow = _Arrow->transform();
  const Vec3 to = _Target->transform()->position();
  // Scaling to zero keeps the object active, so the arrow returns by itself once the distance,
  // height included, is 1 or more.
  arrow->SetLocalScale(glm::distance(transform()->position(), to) < 1.0f ? _ZeroVector : _OneVector);
  // Aiming at the arrow's own height keeps it level.
  arrow->LookAt(Vec3(to.x, arrow->position().y, to.z));
}
