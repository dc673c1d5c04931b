// The row layout used by the HUD counters.
#include <gtest/gtest.h>

#include "Engine/Core/World.h"
#include "Engine/UI/HorizontalLayoutGroup.h"
#include "Engine/UI/RectTransform.h"

// Builds a row of cells, steps the world and reads back where the layout put them. Positions are
// updated during World::Step, so every change to the row needs a step before it is checked. Each
// cell starts where the previous active one ends, plus the spacing.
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
    // An odd height that must survive, since the layout sets x and leaves y alone.
    r->anchoredPosition.y = -7;
    cells.push_back(r);
  }
  // Expected x: 30 of padding, then 30 + 100 + 10 = 140, then 140 + 50 + 10 = 200. With the middle
  // cell inactive, the last one moves up to 140, so neither its width nor its spacing is counted.
  world.Step(1 / 60.f);
  EXPECT_EQ(cells[0]->anchoredPosition, Vec2(30, -7));
  EXPECT_EQ(cells[1]->anchoredPosition, Vec2(140, -7));
  EXPECT_EQ(cells[2]->anchoredPosition, Vec2(200, -7));
  cells[1]->gameObject()->SetActive(false);
  world.Step(1 / 60.f);
  EXPECT_EQ(cells[2]->anchoredPosition.x, 140.0f) << "the gap closes";
}

// The row keeps following its children when they change under it: a cell that joins, one that
// leaves for another parent, one whose rect is made later.
TEST(HorizontalLayoutGroupTest, RowFollowsChildrenThatJoinLeaveOrGainARect) {
  World world;
  GameObject* row = world.CreateObject("Row");
  row->AddComponent<RectTransform>();
  row->AddComponent<HorizontalLayoutGroup>()->spacing = 5;
  GameObject* elsewhere = world.CreateObject("Elsewhere");
  auto cell = [&](float w) {
    auto* r = world.CreateObject("Cell", row->transform())->AddComponent<RectTransform>();
    r->sizeDelta = Vec2(w, 40);
    return r;
  };
  RectTransform* a = cell(100);
  RectTransform* b = cell(50);
  // No padding is set, so the row starts at 0: b sits at 100 + 5 = 105, and c later at 105 + 50 +
  // 5 = 160.
  world.Step(1 / 60.f);
  EXPECT_EQ(b->anchoredPosition.x, 105.0f);
  RectTransform* c = cell(20);
  world.Step(1 / 60.f);
  EXPECT_EQ(c->anchoredPosition.x, 160.0f) << "a new cell joins the end";
  a->transform()->SetParent(elsewhere->transform(), false);
  world.Step(1 / 60.f);
  EXPECT_EQ(b->anchoredPosition.x, 0.0f) << "a cell that left no longer takes room";
  EXPECT_EQ(c->anchoredPosition.x, 55.0f);
  GameObject* bare = world.CreateObject("Bare", row->transform());
  // This step lets the layout meet the child while it has no rect. Once it has one, it lands at 55
  // + 20 + 5 = 80.
  world.Step(1 / 60.f);
  auto* late = bare->AddComponent<RectTransform>();
  late->sizeDelta = Vec2(10, 10);
  world.Step(1 / 60.f);
  EXPECT_EQ(late->anchoredPosition.x, 80.0f) << "a rect added later is lined up too";
}
