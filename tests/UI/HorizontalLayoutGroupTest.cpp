// The row layout used by the HUD counters.
#include <gtest/gtest.h>

#include "Engine/Core/World.h"
#include "Engine/UI/HorizontalLayoutGroup.h"
#include "Engine/UI/RectTransform.h"

TEST(HorizontalLayoutGroupTest, ActiveChildrenLineUpAndCloseGaps) {
  World world;
  GameObject* row = world.CreateObject("Row");
  row->AddComponent<RectTransform>();
  auto* layout = row->AddComponent<HorizontalLayoutGroup>();
  layout->paddingLeft = 30;
  layout->spacing = 10;
  std::vector<RectTransform*> cells;
  for (float w : {100.0f, 50.0f, 80.0f}) {
    auto* r = world.CreateObject("Cell", row->transform())->AddComponent<RectTransform>();
    r->sizeDelta = Vec2(w, 40);
    r->anchoredPosition.y = -7;
    cells.push_back(r);
  }
  world.Step(1 / 60.f);
  EXPECT_EQ(cells[0]->anchoredPosition, Vec2(30, -7));
  EXPECT_EQ(cells[1]->anchoredPosition, Vec2(140, -7));
  EXPECT_EQ(cells[2]->anchoredPosition, Vec2(200, -7));
  cells[1]->gameObject()->SetActive(false);
  world.Step(1 / 60.f);
  EXPECT_EQ(cells[2]->anchoredPosition.x, 140.0f) << "the gap closes";
}
