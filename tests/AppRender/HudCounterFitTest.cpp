// The HUD's counter panels with the longest amounts they show: the number stays inside its
// panel and clear of the icon beside it, at phone sizes small and large.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "Engine/UI/RectTransform.h"
#include "Engine/UI/Text.h"
#include "UI/UiTestUtil.h"

namespace {

// The prefab is the bare file name; the test adds the folder and the extension when it builds the
// scene.
struct HudFit_Case {
  const char* prefab;
  const char* amount;
};

// Pixels that differ between two frames, as a bounding box; false when none differ.
bool HudFit_ChangedBox(const Frame& a, const Frame& b, Rect* box) {
  // The box starts inside out, so the first differing pixel sets all four edges, and a right edge
  // still at -1 means that nothing differed.
  int x0 = a.width, y0 = a.height, x1 = -1, y1 = -1;
  for (int y = 0; y < a.height; ++y)
    for (int x = 0; x < a.width; ++x) {
      const uint8_t* p = a.At(x, y);
      const uint8_t* q = b.At(x, y);
      // The three colour differences are added and alpha is left out. Changes of 8, 8 and 7 make
      // 23 and are ignored as noise; 8 in each channel makes 24 and counts.
      if (std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]) < 24) continue;
      x0 = std::min(x0, x);
      y0 = std::min(y0, y);
      x1 = std::max(x1, x);
      y1 = std::max(y1, y);
    }
  if (x1 < 0) return false;
  *box = Rect(static_cast<float>(x0), static_cast<float>(y0), static_cast<float>(x1 - x0 + 1),
              static_cast<float>(y1 - y0 + 1));
  return true;
}

}  // namespace

TEST(HudCounterFitTest, LongestAmountsStayClearOfTheIconAndInsideThePanel) {
  ASSERT_TRUE(EnsureGl()) << "no offscreen GL context";
  // The short forms run to a sign-free "888.8 K" (the widest digits); a carried count is small.
  const HudFit_Case cases[] = {
      {"CashCounterPanel", "888.8 K"},  {"WoodCounterPanel", "888.8 K"}, {"StoneCounterPanel", "888.8 K"},
      {"FiberCounterPanel", "888.8 K"}, {"CashCounterPanel", "1.5 K"},   {"AnimalCounterPanel", "88"},
  };
  const int sizes[][2] = {{540, 960}, {1080, 2400}};
  for (const auto& size : sizes) {
    // Set before the scene is built, so that the canvas lays out its panels for the size that is
    // rendered later.
    Input::SetScreenSize(size[0], size[1]);
    for (const HudFit_Case& c : cases) {
      SCOPED_TRACE(std::string(c.prefab) + " \"" + c.amount + "\" at " + std::to_string(size[0]) + "x" +
                   std::to_string(size[1]));
      World world;
      BuildSceneFromText(world, std::string(R"({"objects": [{"id": "canvas", "name": "HUD",
        "components": [{"type": "Canvas", "referenceResolution": [1080, 1920]}],
        "children": [{"id": "panel", "prefab": "Prefabs/UI/)") +
                                    c.prefab + R"(.prefab.json"}]}]})");
      IdleFrame(world);
      Text* count = world.Find("Count")->GetComponent<Text>();
      // The panel is taken as the parent of the number, so the prefab must keep Count directly
      // under the panel's own rectangle.
      const Rect panel = world.Find("Count")
                             ->transform()
                             ->parent()
                             ->gameObject()
                             ->GetComponent<RectTransform>()
                             ->ScreenRect();
      const Rect icon = world.Find("Icon")->GetComponent<RectTransform>()->ScreenRect();
      // The same scene is drawn without and with the amount, so what differs between the two
      // frames is the number itself and not the panel or the icon.
      count->SetText("");
      const Frame blank = RenderUi(size[0], size[1]);
      count->SetText(c.amount);
      const Frame shown = RenderUi(size[0], size[1]);

      Rect text;
      ASSERT_TRUE(HudFit_ChangedBox(blank, shown, &text)) << "the amount is drawn";
      EXPECT_GE(text.x, icon.x + icon.width) << "the amount runs over the icon (text from x " << text.x
                                             << ", icon to " << icon.x + icon.width << ")";
      EXPECT_LE(text.x + text.width, panel.x + panel.width) << "the amount runs out of its panel";
      // Guards against passing by shrinking: text that fits because it became tiny would satisfy
      // the two checks above. The drawn glyphs must reach a quarter of the panel's height.
      EXPECT_GE(text.height, panel.height * 0.25f) << "the amount is still a readable size";
    }
  }
}
