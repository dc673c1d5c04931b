// The frame-rate display as the game draws it: the measured rate in a grey box at the top left.
#include <gtest/gtest.h>

#include "Fps.h"
#include "TestUtil.h"
#include "UI/UiTestUtil.h"

namespace {

// The label the display should show, drawn with the overlay's own calls for comparison.
class Expected_Label : public GuiDrawer {
 public:
  explicit Expected_Label(const char* t) : text(t) {}
  void OnGUI() override {
    Overlay::DrawTexture(Rect(5, 5, 300, 50));
    Overlay::Label(Rect(5, 5, 300, 50), text, 50, Color(0, 0, 0, 1));
  }
  const char* text;
};

Frame Draw(GuiDrawer& d) {
  Overlay::Add(&d);
  Frame f = RenderUi(400, 300);
  Overlay::Remove(&d);
  return f;
}

}  // namespace

TEST(FpsOverlayTest, DrawsTheMeasuredRateInAGreyBoxAtTheTopLeft) {
  ASSERT_TRUE(EnsureGl());
  World world;
  auto* fps = world.CreateObject("Fps")->AddComponent<Fps>();
  StepFrames(world, 20, 1.0f / 42.5f);
  const Frame shown = RenderUi(400, 300);

  // Rows are counted from the bottom in Frame::At; the box spans rows 300-55 .. 300-5.
  EXPECT_NEAR(shown.At(7, 300 - 7)[0], 128, 2) << "the engine's grey texture";
  EXPECT_EQ(shown.At(7, 300 - 7)[3], 255);
  EXPECT_EQ(shown.At(2, 300 - 2)[3], 0) << "nothing outside the box";
  EXPECT_EQ(shown.At(7, 300 - 60)[3], 0) << "nothing below the box";
  int black = 0;
  for (int y = 300 - 55; y < 300 - 5; ++y)
    for (int x = 5; x < 305; ++x) black += shown.At(x, y)[0] < 30 && shown.At(x, y)[3] == 255;
  EXPECT_GT(black, 300) << "the label's glyphs are drawn in black";

  // The text is the measured rate rounded half to even: exactly the pixels of "FPS: 42".
  fps->SetEnabled(false);
  Expected_Label right("FPS: 42"), wrong("FPS: 43");
  EXPECT_EQ(shown.rgba, Draw(right).rgba);
  EXPECT_NE(shown.rgba, Draw(wrong).rgba);

  // A disabled display draws nothing.
  EXPECT_EQ(RenderUi(400, 300).At(7, 300 - 7)[3], 0);
}
