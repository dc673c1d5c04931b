// The immediate-mode overlay: pixel rectangles from the top-left, labels, depth order.
#include <gtest/gtest.h>

#include "UiTestUtil.h"

namespace {

// A grey texture at (5, 5) sized 300 x 50 and a black label in the same rectangle (the
// game's own frame-rate display is drawn for real in the app-level overlay tests).
class BoxAndLabel : public GuiDrawer {
 public:
  void OnGUI() override {
    Overlay::DrawTexture(Rect(5, 5, 300, 50));
    Overlay::Label(Rect(5, 5, 300, 50), "FPS: 60", 50, Color(0, 0, 0, 1));
  }
};

// Sets its own depth while drawing, as drawers usually do.
class Square : public GuiDrawer {
 public:
  Square(const UITexture* t, int d) : texture(t), depth(d) {}
  void OnGUI() override {
    Overlay::SetDepth(depth);
    Overlay::DrawTexture(Rect(0, 0, 40, 40), texture);
  }
  const UITexture* texture;
  int depth;
};

TEST(OverlayTest, TextureAndLabelLandInPixelRectsFromTheTopLeft) {
  ASSERT_TRUE(EnsureGl());
  World world;  // no canvases: only the overlay draws
  BoxAndLabel fps;
  Overlay::Add(&fps);
  const Frame f = RenderUi(400, 300);
  Overlay::Remove(&fps);

  // Rows are counted from the bottom in Frame::At; the box spans rows 300-55 .. 300-5.
  const uint8_t* corner = f.At(7, 300 - 7);
  EXPECT_NEAR(corner[0], 128, 2);
  EXPECT_EQ(corner[3], 255);
  EXPECT_EQ(f.At(2, 300 - 2)[3], 0) << "nothing outside the box";
  EXPECT_EQ(f.At(7, 300 - 60)[3], 0) << "nothing below the box";
  int black = 0;
  for (int y = 300 - 55; y < 300 - 5; ++y)
    for (int x = 5; x < 305; ++x) black += f.At(x, y)[0] < 30 && f.At(x, y)[3] == 255;
  EXPECT_GT(black, 300) << "the label's glyphs are drawn in black";

  // After removal nothing draws.
  const Frame after = RenderUi(400, 300);
  EXPECT_EQ(after.At(7, 300 - 7)[3], 0);
}

TEST(OverlayTest, LowerDepthDrawsOnTop) {
  ASSERT_TRUE(EnsureGl());
  World world;
  // Added in the order that would put white on top; the depths must reverse it.
  Square grey(&UITexture::Grey(), 1), white(&UITexture::White(), 5);
  Overlay::Add(&grey);
  Overlay::Add(&white);
  RenderUi(100, 100);  // each drawer's depth is the one its pass leaves behind
  const Frame f = RenderUi(100, 100);
  Overlay::Remove(&white);
  Overlay::Remove(&grey);
  Overlay::SetDepth(0);
  EXPECT_NEAR(f.At(20, 80)[0], 128, 2) << "the grey square (depth 1) covers the white one (depth 5)";
}

}  // namespace
