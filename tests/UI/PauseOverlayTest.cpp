// The pause sign: a dimmed screen with a white "PAUSED" while shown, nothing otherwise.
#include <gtest/gtest.h>

#include "Engine/UI/PauseOverlay.h"
#include "UiTestUtil.h"

namespace {

TEST(PauseOverlayTest, DimsTheWholeScreenAndLabelsItOnlyWhileShown) {
  ASSERT_TRUE(EnsureGl());
  World world;
  for (const Vec2 size : {Vec2(400, 300), Vec2(540, 960)}) {
    const int w = static_cast<int>(size.x), h = static_cast<int>(size.y);
    Input::SetScreenSize(w, h);
    PauseOverlay sign;
    const Frame hidden = RenderUi(w, h);
    EXPECT_EQ(hidden.At(2, 2)[3], 0) << "hidden: nothing drawn";
    EXPECT_EQ(hidden.At(w / 2, h / 2)[3], 0);

    sign.shown = true;
    const Frame shown = RenderUi(w, h);
    // Every corner is covered by the veil, partly transparent.
    for (const auto& [x, y] : {std::pair{1, 1}, {w - 2, 1}, {1, h - 2}, {w - 2, h - 2}}) {
      EXPECT_GT(shown.At(x, y)[3], 100) << w << "x" << h << " at " << x << "," << y;
      EXPECT_LT(shown.At(x, y)[3], 200);
    }
    // The label's white glyphs sit in the middle band of the screen.
    int white = 0;
    for (int y = h / 2 - h / 10; y < h / 2 + h / 10; ++y)
      for (int x = 0; x < w; ++x) white += shown.At(x, y)[0] > 200;
    EXPECT_GT(white, 100) << w << "x" << h;

    sign.shown = false;
    EXPECT_EQ(RenderUi(w, h).At(1, 1)[3], 0) << "resumed: the veil is gone";
  }
}

}  // namespace
