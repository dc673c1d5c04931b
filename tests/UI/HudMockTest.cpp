// The HUD mock scene loads, lays out and draws: counters, icons, the experience bar and the
// joystick land where the layout puts them. The frame is written as HudMock.png for a look.
#include <gtest/gtest.h>

#include <cstdlib>

#include "Engine/UI/Image.h"
#include "Engine/UI/Joystick.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/Text.h"
#include "UiTestUtil.h"

namespace {

bool Near(const uint8_t* px, const Color& c, int tol) {
  return std::abs(px[0] - static_cast<int>(c.r * 255)) <= tol && std::abs(px[1] - static_cast<int>(c.g * 255)) <= tol &&
         std::abs(px[2] - static_cast<int>(c.b * 255)) <= tol;
}

TEST(HudMockTest, DrawsTheBarFilledToItsAmountOverTheGround) {
  ASSERT_TRUE(EnsureGl()) << "no offscreen GL context";
  Input::ReleaseAll();
  Input::SetScreenSize(540, 960);
  World world;
  AssetDatabase& db = world.Service<AssetDatabase>();
  db.SetRoot(WK_SOURCE_DIR "/Content");
  db.LoadScene(world, "HudMock");
  IdleFrame(world);

  const Frame f = RenderUi(540, 960);
  ASSERT_FALSE(f.rgba.empty());
  const char* dir = std::getenv("WK_TEST_TMP");
  WritePng(std::string(dir ? dir : "/tmp") + "/HudMock.png", f.width, f.height, f.rgba);

  // The ground shows between the HUD pieces.
  const Color ground = world.Find("Backdrop")->GetComponent<Image>()->color;
  EXPECT_TRUE(Near(f.At(270, 650), ground, 3));

  // The experience bar: fill colour up to its amount, the dark track after it.
  auto* fill = world.Find("Fill")->GetComponent<Image>();
  const Rect bar = fill->GetComponent<RectTransform>()->ScreenRect();
  // Sampled clear of the star badge on the left and of the centred label.
  const int y = static_cast<int>(bar.center().y);
  const int filledX = static_cast<int>(bar.x + bar.width * fill->fillAmount * 0.25f);
  const int emptyX = static_cast<int>(bar.x + bar.width * (fill->fillAmount + 1.0f) * 0.5f);
  EXPECT_TRUE(Near(f.At(filledX, y), fill->color, 6));
  EXPECT_FALSE(Near(f.At(emptyX, y), fill->color, 60));
  EXPECT_FALSE(Near(f.At(emptyX, y), ground, 10));

  // The joystick's knob sits in the middle of its base, at rest.
  const Joystick* joy = world.Find("Joystick")->GetComponent<Joystick>();
  const Rect base = joy->background->ScreenRect();
  EXPECT_GT(f.At(static_cast<int>(base.center().x), static_cast<int>(base.center().y))[0], 240);

  // The cash count is drawn: white glyph pixels inside its text rect.
  const Rect cash = world.Find("Count")->GetComponent<RectTransform>()->ScreenRect();
  int white = 0;
  for (int py = static_cast<int>(cash.y); py < static_cast<int>(cash.y + cash.height); ++py)
    for (int px = static_cast<int>(cash.x); px < static_cast<int>(cash.x + cash.width); ++px)
      white += f.At(px, py)[0] > 240 && f.At(px, py)[1] > 240 && f.At(px, py)[2] > 240;
  EXPECT_GT(white, 40);
}

}  // namespace
