// Filled images: the fill amount clips what is drawn, from the chosen origin.
#include <gtest/gtest.h>

#include "Engine/UI/Canvas.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/Sprite.h"
#include "UiTestUtil.h"

namespace {

// `origin` is read according to `method`: for Horizontal 0 is left and 1 is right, for Vertical 0
// is the bottom, for Radial360 0 is the bottom and 2 the top. `amount` is a fraction from 0 to 1.
struct FillCase {
  const char* name;
  FillMethod method;
  int origin;
  float amount;
  std::vector<Vec2> filled, empty;  // pixels, bottom-left origin, on a 100 x 100 image
};
// Printed by its name: the default would print the case's bytes, addresses included, into
// every test name.
void PrintTo(const FillCase& c, std::ostream* os) {
  *os << c.name;
}

class FillAmount : public ::testing::TestWithParam<FillCase> {};

TEST_P(FillAmount, ClipsTheImage) {
  const FillCase& c = GetParam();
  ASSERT_TRUE(EnsureGl()) << "no offscreen GL context";
  // Screen and reference resolution are both 100 x 100, so one canvas unit is one pixel and the
  // sample points can be read straight off the image.
  Input::SetScreenSize(100, 100);
  World world;
  GameObject* canvasObj = world.CreateObject("Canvas");
  canvasObj->AddComponent<Canvas>()->referenceResolution = Vec2(100, 100);
  GameObject* bar = world.CreateObject("Bar", canvasObj->transform());
  auto* rt = bar->AddComponent<RectTransform>();
  // Anchors at opposite corners with a zero `sizeDelta` stretch the image over the whole canvas.
  rt->anchorMin = Vec2(0, 0);
  rt->anchorMax = Vec2(1, 1);
  rt->sizeDelta = Vec2(0, 0);
  auto* img = bar->AddComponent<Image>();
  img->type = ImageType::Filled;
  img->fillMethod = c.method;
  img->fillOrigin = c.origin;
  img->SetFillAmount(c.amount);

  const Frame f = RenderUi(100, 100);
  // Four bytes a pixel, alpha last. The assertion stops the test before `At` would read from a
  // frame of the wrong size.
  ASSERT_EQ(f.rgba.size(), 100u * 100u * 4u);
  // Only alpha is compared, with a small tolerance, so the image's colour doesn't matter.
  for (const Vec2& p : c.filled)
    EXPECT_GT(f.At(static_cast<int>(p.x), static_cast<int>(p.y))[3], 250)
        << "expected image at " << p.x << "," << p.y;
  for (const Vec2& p : c.empty)
    EXPECT_LT(f.At(static_cast<int>(p.x), static_cast<int>(p.y))[3], 5)
        << "expected nothing at " << p.x << "," << p.y;
}

// Samples sit close to both sides of the expected edge: 0.25 from the left ends at x = 25, between
// 22 and 28, and 0.6 from the bottom ends at y = 60, between 57 and 63. Radial fills run
// clockwise, so a quarter from the top covers the top-right and a half from the bottom covers the
// left. At 0.95 an 18 degree wedge stays open just left of the top; (45, 97) lies about 6 degrees
// into it.
INSTANTIATE_TEST_SUITE_P(
    Cases, FillAmount,
    ::testing::Values(
        FillCase{"HorizontalFromLeft",
                 FillMethod::Horizontal,
                 0,
                 0.25f,
                 {{2, 50}, {22, 90}},
                 {{28, 50}, {90, 10}}},
        FillCase{"HorizontalFromRight",
                 FillMethod::Horizontal,
                 1,
                 0.25f,
                 {{97, 50}, {78, 10}},
                 {{72, 50}, {10, 50}}},
        FillCase{
            "VerticalFromBottom", FillMethod::Vertical, 0, 0.6f, {{50, 2}, {50, 57}}, {{50, 63}, {10, 95}}},
        FillCase{"RadialQuarterFromTop",
                 FillMethod::Radial360,
                 2,
                 0.25f,
                 {{75, 75}, {55, 95}},
                 {{25, 75}, {75, 25}, {25, 25}}},
        FillCase{"RadialHalfFromBottom",
                 FillMethod::Radial360,
                 0,
                 0.5f,
                 {{25, 50}, {10, 90}, {10, 10}},
                 {{75, 50}, {90, 90}}},
        FillCase{"RadialAlmostFull",
                 FillMethod::Radial360,
                 2,
                 0.95f,
                 {{25, 75}, {75, 25}, {25, 25}, {80, 80}, {55, 97}},
                 {{45, 97}}},
        FillCase{"Empty", FillMethod::Horizontal, 0, 0.0f, {}, {{1, 1}, {50, 50}, {99, 99}}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// Draws the authored rounded panel as a 400 x 40 bar and reads it back.
Frame DrawBar(ImageType type, float amount) {
  // One canvas unit is again one pixel, so the amount times 400 is the column where the fill ends.
  Input::SetScreenSize(400, 40);
  World world;
  auto& db = world.Service<AssetDatabase>();
  // The root has to be set before `Load`, which is given a path relative to it.
  db.SetRoot(std::string(WK_SOURCE_DIR) + "/Content");
  GameObject* canvasObj = world.CreateObject("Canvas");
  canvasObj->AddComponent<Canvas>()->referenceResolution = Vec2(400, 40);
  GameObject* bar = world.CreateObject("Bar", canvasObj->transform());
  auto* rt = bar->AddComponent<RectTransform>();
  rt->anchorMin = Vec2(0, 0);
  rt->anchorMax = Vec2(1, 1);
  rt->sizeDelta = Vec2(0, 0);
  auto* img = bar->AddComponent<Image>();
  img->sprite = db.Load<Sprite>("Assets/Sprites/Panel.sprite.json");
  img->type = type;
  img->SetFillAmount(amount);
  // The World ends with this call; only the pixels read back leave it, so two bars can be compared
  // side by side.
  return RenderUi(400, 40);
}

// A rounded bar filled along its length keeps the rounded ends of the sliced panel: its left end
// is the sliced panel's, pixel for pixel, and the filled part ends in the same rounded cap.
TEST(FillAmount, ABorderedSpriteKeepsItsRoundedEndsAtEveryAmount) {
  ASSERT_TRUE(EnsureGl()) << "no offscreen GL context";
  const Frame sliced = DrawBar(ImageType::Sliced, 1);
  // With a square corner the comparisons below would pass without showing anything about rounded
  // ends.
  ASSERT_NE(sliced.At(0, 0)[3], 255) << "the panel's corner is rounded";
  // The shortest bar is 80 pixels, so the two 30-pixel ends compared below don't overlap.
  for (const float amount : {1.0f, 0.5f, 0.2f}) {
    const Frame filled = DrawBar(ImageType::Filled, amount);
    const int end = static_cast<int>(400 * amount);
    for (int y = 0; y < 40; ++y)
      for (int x = 0; x < 30; ++x) {
        ASSERT_NEAR(filled.At(x, y)[3], sliced.At(x, y)[3], 2) << amount << " left end at " << x << "," << y;
        // Both ends are walked inwards from their last column: at 0.5, x = 0 compares column 199
        // with the sliced panel's 399, and x = 29 compares 170 with 370.
        ASSERT_NEAR(filled.At(end - 1 - x, y)[3], sliced.At(399 - x, y)[3], 2)
            << amount << " filled end at " << end - 1 - x << "," << y;
      }
    // A full bar has no column past its end: 402 would lie outside the frame. At 0.5 the sample is
    // column 202, halfway up the bar.
    if (end + 2 < 400) {
      EXPECT_EQ(filled.At(end + 2, 20)[3], 0) << amount << ": nothing past the fill";
    }
  }
}

}  // namespace
