// Lines up the active child elements of a UI element from left to right, in child order, so a
// row of counters closes up when one of them leaves and grows when one joins. Only the
// horizontal anchored position of each child is written; anchors, pivots and heights stay
// as authored (children anchored at the row's left edge line up exactly).
#pragma once

#include <cstdint>
#include <vector>

#include "Engine/Core/Component.h"

class RectTransform;

class HorizontalLayoutGroup : public Component {
 public:
  // After every per-frame update, so that elements that joined or left this frame line up.
  void LateUpdate() override;

  float paddingLeft = 0;
  float spacing = 0;

 private:
  // The children's rects, looked up again only when the children or the UI components change.
  struct Cell {
    const Transform* transform;
    uint32_t instanceId;
    RectTransform* rect;
  };
  static constexpr size_t kSpareCells = 8;
  std::vector<Cell> cells_;
  uint64_t seenStructure_ = 0;
};
