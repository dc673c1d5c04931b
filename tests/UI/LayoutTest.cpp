// Layout: anchors, pivot and the canvas scale place elements the same way on any screen.
#include <gtest/gtest.h>

#include "Engine/UI/Canvas.h"
#include "Engine/UI/RectTransform.h"
#include "UiTestUtil.h"

namespace {

struct ScreenCase {
  int w, h;
};
void PrintTo(const ScreenCase& c, std::ostream* os) {
  *os << c.w << "x" << c.h;
}

class CornerLayout : public ::testing::TestWithParam<ScreenCase> {};

// A 200 x 100 badge in the top-right corner, 20 units in from the right and 30 down from the top.
TEST_P(CornerLayout, TopRightBadgeKeepsItsMarginsInCanvasUnits) {
  const ScreenCase sc = GetParam();
  Input::SetScreenSize(sc.w, sc.h);
  World world;
  GameObject* canvasObj = world.CreateObject("Canvas");
  canvasObj->AddComponent<Canvas>();
  GameObject* badge = world.CreateObject("Badge", canvasObj->transform());
  auto* rt = badge->AddComponent<RectTransform>();
  rt->anchorMin = rt->anchorMax = Vec2(1, 1);
  rt->pivot = Vec2(1, 1);
  rt->anchoredPosition = Vec2(-20, -30);
  rt->sizeDelta = Vec2(200, 100);

  // The shorter side always spans 1080 canvas units.
  const float s = static_cast<float>(std::min(sc.w, sc.h)) / 1080.0f;
  const Rect r = rt->ScreenRect();
  EXPECT_NEAR(static_cast<float>(sc.w) - (r.x + r.width), 20 * s, 1e-3f);
  EXPECT_NEAR(static_cast<float>(sc.h) - (r.y + r.height), 30 * s, 1e-3f);
  EXPECT_NEAR(r.width, 200 * s, 1e-3f);
  EXPECT_NEAR(r.height, 100 * s, 1e-3f);

  // A child stretched over the badge with a 10-unit inset, under a badge scaled by 2 about its
  // pivot (the top-right corner): it grows leftwards and downwards.
  GameObject* fill = world.CreateObject("Fill", badge->transform());
  auto* frt = fill->AddComponent<RectTransform>();
  frt->anchorMin = Vec2(0, 0);
  frt->anchorMax = Vec2(1, 1);
  frt->sizeDelta = Vec2(-20, -20);
  badge->transform()->SetLocalScale(Vec3(2, 2, 1));
  const Rect f = frt->ScreenRect();
  EXPECT_NEAR(f.x + f.width, r.x + r.width - 2 * 10 * s, 1e-3f);
  EXPECT_NEAR(f.y + f.height, r.y + r.height - 2 * 10 * s, 1e-3f);
  EXPECT_NEAR(f.width, 2 * 180 * s, 1e-3f);
  EXPECT_NEAR(f.height, 2 * 80 * s, 1e-3f);
}

// Named by the screen, "540x960", in the test names.
INSTANTIATE_TEST_SUITE_P(Screens, CornerLayout,
                         ::testing::Values(ScreenCase{540, 960}, ScreenCase{1200, 800},
                                           ScreenCase{1080, 2400}),
                         [](const auto& info) {
                           return std::to_string(info.param.w) + "x" + std::to_string(info.param.h);
                         });

TEST(LayoutTest, ScreenPointMapsBackIntoTheElement) {
  Input::SetScreenSize(720, 1280);
  World world;
  GameObject* canvasObj = world.CreateObject("Canvas");
  canvasObj->AddComponent<Canvas>();
  auto* rt = world.CreateObject("Panel", canvasObj->transform())->AddComponent<RectTransform>();
  rt->anchorMin = rt->anchorMax = Vec2(0, 0);
  rt->pivot = Vec2(0, 0);
  rt->anchoredPosition = Vec2(100, 200);
  const Rect r = rt->ScreenRect();
  const Vec2 local = rt->ScreenToLocal(r.center());
  EXPECT_NEAR(local.x, rt->LocalRect().center().x, 1e-3f);
  EXPECT_NEAR(local.y, rt->LocalRect().center().y, 1e-3f);
}

}  // namespace
