// HorizontalLayoutGroup.
#include "Engine/UI/HorizontalLayoutGroup.h"

#include "Engine/Reflect/Registry.h"
#include "Engine/UI/RectTransform.h"

WK_REGISTER(HorizontalLayoutGroup, Component) {
  t.Field("paddingLeft", &HorizontalLayoutGroup::paddingLeft);
  t.Field("spacing", &HorizontalLayoutGroup::spacing);
}

void HorizontalLayoutGroup::LateUpdate() {
  float x = paddingLeft;
  for (Transform* child : transform()->children()) {
    GameObject* o = child->gameObject();
    if (!o->activeSelf()) continue;
    RectTransform* r = o->GetComponent<RectTransform>();
    if (!r) continue;
    r->anchoredPosition.x = x;
    x += r->sizeDelta.x + spacing;
  }
}
