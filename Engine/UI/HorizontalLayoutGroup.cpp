// HorizontalLayoutGroup.
#include "Engine/UI/HorizontalLayoutGroup.h"

#include "Engine/Reflect/Registry.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/UISystem.h"

// Each LateUpdate first checks the cached child list, rebuilds it if stale, then walks it once to
// write the x positions.
WK_REGISTER(HorizontalLayoutGroup, Component) {
  t.Field("paddingLeft", &HorizontalLayoutGroup::paddingLeft);
  t.Field("spacing", &HorizontalLayoutGroup::spacing);
}

void HorizontalLayoutGroup::LateUpdate() {
  const std::vector<Transform*>& children = transform()->children();
  bool same = seenStructure_ == UISystem::structureSerial() && cells_.size() == children.size();
  // Comparing the instance id as well as the pointer catches a new child allocated at a destroyed
  // one's address.
  for (size_t i = 0; same && i < children.size(); ++i)
    same =
        cells_[i].transform == children[i] && cells_[i].instanceId == children[i]->gameObject()->instanceId();
  if (!same) {
    seenStructure_ = UISystem::structureSerial();
    cells_.clear();
    // Room to spare, so that a counter joining the row mid-game takes no allocation.
    if (cells_.capacity() < children.size()) cells_.reserve(children.size() + kSpareCells);
    for (Transform* child : children) {
      GameObject* o = child->gameObject();
      cells_.push_back({child, o->instanceId(), o->GetComponent<RectTransform>()});
    }
  }
  float x = paddingLeft;
  for (const Cell& c : cells_) {
    // Skipped children take neither width nor spacing. Activity is read every frame, so toggling a
    // child needs no rebuild.
    if (!c.rect || !c.transform->gameObject()->activeSelf()) continue;
    c.rect->anchoredPosition.x = x;
    // With padding 10, spacing 5 and widths 100 and 50, children land at 10 and 115.
    x += c.rect->sizeDelta.x + spacing;
  }
}
